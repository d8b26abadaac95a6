/*
 * Hands out placement objects at random, each once until the free list is empty. Both taking and
 * removing first save a one-time copy of the full list, from which repeats are drawn once no free
 * entry is left.
 */
#include "game/enemies/RandomPlacementForInstantiater.h"

#include "engine/core/Engine.h"

namespace gb::game {

void RandomPlacementForInstantiater::rememberOriginals() {
    if (_originalsTaken) return;
    // Copied before the first removal, whichever method makes it, so the fallback list is
    // complete.
    _originalPositions = _generalPositions;
    _originalsTaken = true;
}

GameObject* RandomPlacementForInstantiater::GetRandomPositionAndRemove() {
    rememberOriginals();
    if (_generalPositions.empty()) {
        log().warn("Transform array is empty.");
        if (_originalPositions.empty()) return nullptr;
        // A reused entry is not removed, so repeats can continue without end.
        const int reuse = engine().random().range(0, static_cast<int>(_originalPositions.size()));
        return _originalPositions[static_cast<std::size_t>(reuse)];
    }
    const int index = engine().random().range(0, static_cast<int>(_generalPositions.size()));
    GameObject* taken = _generalPositions[static_cast<std::size_t>(index)];
    RemovePositionAt(index);
    return taken;
}

void RandomPlacementForInstantiater::RemovePositionAt(int index) {
    rememberOriginals();
    if (index < 0 || index >= static_cast<int>(_generalPositions.size())) {
        log().warn("Invalid index for removing from Transform array.");
        return;
    }
    _generalPositions.erase(_generalPositions.begin() + index);
}

void RandomPlacementForInstantiater::remapReferences(const CloneMap& map) {
    map.remapAll(_generalPositions);
    map.remap(_bossPosition);
    // The saved copy holds pointers of its own, so it needs remapping as well.
    map.remapAll(_originalPositions);
}

}  // namespace gb::game
