#include "game/flow/DelayedSceneExit.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/flow/ArenaExit.h"
#include "game/flow/SceneIndex.h"

namespace gb::game {

void DelayedSceneExit::onFirstUpdate() {
    invoke("SetEnable", delaySeconds);
}

void DelayedSceneExit::arm() {
    armed = true;
}

void DelayedSceneExit::onFrame() {
    if (!armed || !engine().hasInput() || !engine().input().backHeld()) return;
    // One exit per press: the scene changes at the end of this frame.
    armed = false;
    leaveArena(engine(), scene::kGarage);
}

const OperationTable* DelayedSceneExit::operations() const {
    static const OperationTable table = OperationTable().add("SetEnable", &DelayedSceneExit::arm);
    return &table;
}

}  // namespace gb::game
