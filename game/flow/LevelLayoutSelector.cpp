/*
 * Turns the stored level into a position within its arena when created and activates that one
 * layout; it hides none itself.
 */
#include "game/flow/LevelLayoutSelector.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/LevelTable.h"
#include "game/flow/StoreKeys.h"

namespace gb::game {

// Level 12 in arena 2 gives 12 - 10 = 2. The result is not limited to the arena's levels.
int LevelLayoutSelector::layoutIndex(int arenaNumber, int level) {
    if (arenaNumber < 1 || arenaNumber > 5) return -1;
    return level - levels::firstLevelOf(arenaNumber);
}

void LevelLayoutSelector::onCreated() {
    const int level = engine().store().getInt(keys::kArenaLevelNumber);
    if (arenaNumber < 1 || arenaNumber > 5) return;
    const int index = layoutIndex(arenaNumber, level);
    // A stored level of another arena lands below 0 or past the end, so both bounds are checked.
    if (index < 0 || index >= static_cast<int>(layouts.size()) || !layouts[index]) {
        log().infof("Arena {} has no layout for level {}", arenaNumber, level);
        return;
    }
    layouts[index]->setActive(true);
}

void LevelLayoutSelector::remapReferences(const CloneMap& map) {
    map.remapAll(layouts);
}

}  // namespace gb::game
