#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb {
class Body;
}

namespace gb::game {

/// Keeps the shield's body from meeting the robot it belongs to. The shield shares the collision group of
/// the robot's pieces, which also lets the robot's own shots fly out through it; any listed piece outside
/// that group is turned off against the shield pair by pair.
class ShieldIgnoreCollisions : public ComponentOf<ShieldIgnoreCollisions> {
public:
    /// The robot's own pieces (the same robot's tree, which the shield belongs to).
    std::vector<Body*> ignoreColliders;

    /// Turns the pairs off when the shield is first shown; its body must come before this on the object, so
    /// it exists by then.
    void onCreated() override;

    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
