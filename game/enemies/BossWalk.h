#pragma once

#include "engine/core/Component.h"

namespace gb::game {

class Enemy;
class EnemyDress;

/// A boss's walk out of its door during its entrance: while the entrance says so, the boss turns toward the
/// player and strides forward at a heavy pace, though its fight has not begun. Other robots, and a boss
/// outside its entrance, are left to Enemy. Runs after Enemy on each physics step, which keeps still robots
/// from running.
class BossWalk : public ComponentOf<BossWalk> {
public:
    /// The robot's own parts, on the same object tree.
    Enemy* enemy = nullptr;
    EnemyDress* dress = nullptr;
    /// The share of the robot's running push it walks with.
    float pushShare = 0.55f;
    /// Its legs' animation speed as a share of its running speed.
    float strideShare = 0.6f;

    void onPhysicsStep() override;
    void remapReferences(const CloneMap& map) override;

    bool walking() const { return walking_; }

private:
    bool walking_ = false;
};

}  // namespace gb::game
