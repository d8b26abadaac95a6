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
    if (!armed || !engine().hasInput()) return;
    // A tap of the back key can begin and end inside one frame (a slow frame, a quick key): its press counts.
    const Input& input = engine().input();
    if (!input.backHeld() && !input.backPressed()) return;
    // One exit per press: the scene changes at the end of this frame.
    armed = false;
    leaveArena(engine(), scene::kGarage);
}

const OperationTable* DelayedSceneExit::operations() const {
    static const OperationTable table = OperationTable().add("SetEnable", &DelayedSceneExit::arm);
    return &table;
}

}  // namespace gb::game
