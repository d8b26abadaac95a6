/*
 * Limits how many wrecks stay in the scene by destroying the oldest once more have been added than
 * _maxEnemyCountOnLVL allows.
 */
#include "game/enemies/LvlMaxEnemyCountOptimizator.h"

#include "engine/core/Scene.h"

namespace gb::game {

void LvlMaxEnemyCountOptimizator::AddNewRobotDataForDelete(GameObject& robotRoot) {
    _robotsDataForDelete.push_back(robotRoot.handle());
    CheckOptimization();
}

void LvlMaxEnemyCountOptimizator::CheckOptimization() {
    // Slots are emptied but not erased, so the size counts every wreck ever added. With a limit of
    // 3 and 5 added, slots 0 and 1 are cleared.
    const int excess = static_cast<int>(_robotsDataForDelete.size()) - _maxEnemyCountOnLVL;
    for (int i = 0; i < excess; ++i) {
        ObjectHandle& slot = _robotsDataForDelete[static_cast<std::size_t>(i)];
        if (slot == ObjectHandle{}) continue;
        if (GameObject* wreck = scene().resolve(slot); wreck && !wreck->destroyRequested())
            scene().destroy(*wreck);
        slot = {};
    }
}

int LvlMaxEnemyCountOptimizator::wreckCount() const {
    int count = 0;
    for (const ObjectHandle& slot : _robotsDataForDelete)
        if (slot != ObjectHandle{} && scene().resolve(slot)) ++count;
    return count;
}

}  // namespace gb::game
