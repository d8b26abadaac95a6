/*
 * Shows the one level layout that matches the stored level number, counted from the arena's first
 * level; without a match it shows none.
 */
#include "game/flow/ArenaLVLController.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/LevelTable.h"
#include "game/flow/StoreKeys.h"

namespace gb::game {

int ArenaLVLController::layoutIndex(int arenaNumber, int level) {
    if (arenaNumber < 1 || arenaNumber > 5) return -1;
    // If an arena began at level 11, level 13 would give 2. A level before the first gives a
    // negative index, which the caller rejects.
    return level - levels::firstLevelOf(arenaNumber);
}

void ArenaLVLController::onCreated() {
    const int level = engine().store().getInt(keys::kArenaLvlNum);
    if (_arenaLVLNum < 1 || _arenaLVLNum > 5) return;
    const int index = layoutIndex(_arenaLVLNum, level);
    if (index < 0 || index >= static_cast<int>(_lvlsLayouts.size()) || !_lvlsLayouts[index]) {
        log().infof("Arena {} has no layout for level {}", _arenaLVLNum, level);
        return;
    }
    _lvlsLayouts[index]->setActive(true);
}

void ArenaLVLController::remapReferences(const CloneMap& map) {
    map.remapAll(_lvlsLayouts);
}

}  // namespace gb::game
