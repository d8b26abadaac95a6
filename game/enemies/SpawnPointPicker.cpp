/*
 * Draws random spawn points without repeats while free ones remain, then with repeats from a saved
 * copy of the full list. The copy is made once, by whichever of taking or removing runs first, so
 * points added to the list later never join it.
 */
#include "game/enemies/SpawnPointPicker.h"

#include "engine/core/Engine.h"

namespace gb::game {

void SpawnPointPicker::rememberOriginals() {
    if (originalsTaken_) return;
    originalPositions_ = positions;
    originalsTaken_ = true;
}

GameObject* SpawnPointPicker::takeRandomPosition() {
    rememberOriginals();
    if (positions.empty()) {
        log().warn("Transform array is empty.");
        // Null comes back only when the saved list is empty too.
        if (originalPositions_.empty()) return nullptr;
        const int reuse = engine().random().range(0, static_cast<int>(originalPositions_.size()));
        return originalPositions_[static_cast<std::size_t>(reuse)];
    }
    const int index = engine().random().range(0, static_cast<int>(positions.size()));
    GameObject* taken = positions[static_cast<std::size_t>(index)];
    removePositionAt(index);
    return taken;
}

void SpawnPointPicker::removePositionAt(int index) {
    // Needed here as well, since a caller may remove a point before any is taken.
    rememberOriginals();
    if (index < 0 || index >= static_cast<int>(positions.size())) {
        log().warn("Invalid index for removing from Transform array.");
        return;
    }
    positions.erase(positions.begin() + index);
}

void SpawnPointPicker::remapReferences(const CloneMap& map) {
    map.remapAll(positions);
    map.remap(bossPoint);
    map.remapAll(originalPositions_);
}

}  // namespace gb::game
