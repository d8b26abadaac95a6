#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::game {

/// Shows the layout of the stored level in an arena scene; layouts start hidden, in level order.
class LevelLayoutSelector : public ComponentOf<LevelLayoutSelector> {
public:
    int arenaNumber = 1;
    std::vector<GameObject*> layouts;

    void onCreated() override;
    /// Index into `layouts` of a level in an arena, or −1 when the arena number is unknown.
    static int layoutIndex(int arenaNumber, int level);
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
