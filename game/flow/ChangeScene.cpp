#include "game/flow/ChangeScene.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/flow/ArenaExit.h"
#include "game/flow/SceneIndex.h"

namespace gb::game {

void ChangeScene::onFirstUpdate() {
    invoke("SetEnable", _enableTime);
}

void ChangeScene::SetEnable() {
    _isEnabled = true;
}

void ChangeScene::onFrame() {
    if (!_isEnabled || !engine().hasInput() || !engine().input().backHeld()) return;
    // One exit per press: the scene changes at the end of this frame.
    _isEnabled = false;
    leaveArena(engine(), scene::kGarage);
}

const OperationTable* ChangeScene::operations() const {
    static const OperationTable table = OperationTable().add("SetEnable", &ChangeScene::SetEnable);
    return &table;
}

}  // namespace gb::game
