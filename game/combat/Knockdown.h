#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb {
class ConfigurableJoint;
}

namespace gb::game {

class EnemyHealth;
class PlayerHealth;

/// A robot's knockdown sensor, on one of its pieces: a trigger volume tagged "Hurt" entering it makes every
/// joint of the robot go soft (the robot collapses), and 3 s later snaps them stiff so it stands up; then
/// the springs the joints had before come back. One knockdown at a time, and none for a robot that is
/// destroyed, broken or out of charge; joints that broke off are left alone.
class Knockdown : public ComponentOf<Knockdown> {
public:
    /// Every driven joint of the robot, its pelvis's included: the robot's own, gone only with it.
    std::vector<ConfigurableJoint*> joints;
    float collapseSpring = 100;
    float standUpSpring = 5000000;
    /// Seconds on the floor, then seconds the stand-up spring holds before the usual springs return.
    float downSeconds = 3;
    float standUpSeconds = 0.6f;
    /// The robot's health, which says whether it can fall and rise; found up the tree when not set up.
    PlayerHealth* playerHealth = nullptr;
    EnemyHealth* enemyHealth = nullptr;

    void onFirstUpdate() override;
    void onTriggerEnter(const TriggerContact& contact) override;
    /// A hidden robot's routine stops: it is not down any more.
    void onDeactivated() override;

    /// Collapses the robot, unless it is down already or cannot fall.
    void knockDown();
    bool isDown() const { return down_; }
    /// Whether the robot is whole and charged, so a knockdown may take it and let it rise.
    bool robotIsFit() const;

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    /// Waits on the floor, stands up, then gives the joints back their springs.
    Routine getUp();
    void setSprings(float spring);
    void restoreSprings();
    void holdBattery(bool held);

    bool down_ = false;
    std::vector<float> springsBefore_;
};

}  // namespace gb::game
