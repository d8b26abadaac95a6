#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::game {

/// The spawn points of a level: each ordinary robot takes a random free point and removes it; a boss takes
/// the boss point, which is never used up. When the free points run out, a robot reuses a random one of the
/// original points instead of not appearing (a robot that never appears would still be counted and leave
/// the fight unwinnable).
class SpawnPointPicker : public ComponentOf<SpawnPointPicker> {
public:
    /// Points of the same level layout as this component, which keeps them while it lives.
    std::vector<GameObject*> positions;
    GameObject* bossPoint = nullptr;

    GameObject* bossPosition() const { return bossPoint; }
    /// A random free point, removed from the free ones; a random original point once none is free; null
    /// only for a level without any point.
    GameObject* takeRandomPosition();
    /// Removes the free point at `index`; an index outside the list logs a warning and changes nothing.
    void removePositionAt(int index);

    void remapReferences(const CloneMap& map) override;

private:
    void rememberOriginals();
    std::vector<GameObject*> originalPositions_;
    bool originalsTaken_ = false;
};

}  // namespace gb::game
