#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace gb {
class Body;
class ConfigurableJoint;
}  // namespace gb

namespace gb::game {

class EnemyHealth;
class PlayerHealth;

/// A robot's knockdown sensor, on one of its pieces: a trigger volume tagged "Hurt" entering it makes every
/// joint of the robot go soft (the robot collapses), and 3 s later snaps them stiff so it stands up; then
/// the springs the joints had before come back. One knockdown at a time, and none for a robot that is
/// destroyed, broken or out of charge; joints that broke off are left alone. A fit robot with a piece held
/// under the floor for as long without a blow is lifted clear and gets up the same way: a hard blow in a
/// crowd can drive a head through the floor, which then holds it from below, and the robot would crawl on
/// folded below every fist for the rest of the fight.
class Knockdown : public ComponentOf<Knockdown> {
public:
    /// Every driven joint of the robot, its pelvis's included: the robot's own, gone only with it.
    std::vector<ConfigurableJoint*> joints;
    float collapseSpring = 100;
    float standUpSpring = 5000000;
    /// Seconds on the floor, then seconds the stand-up spring holds before the usual springs return.
    float downSeconds = 3;
    float standUpSeconds = 0.6f;
    /// How deep (m) under the floor's top a piece's centre counts as sunk through it; a robot lying on the
    /// ground beyond the walls, a little below the floor, is not.
    float sunkDepth = 0.4f;
    /// A sunk robot is lifted whole until its lowest piece is this high, by at most `sunkLiftLimit`.
    float sunkClearance = 0.15f;
    float sunkLiftLimit = 2.0f;
    /// The robot's health, which says whether it can fall and rise; found up the tree when not set up.
    PlayerHealth* playerHealth = nullptr;
    EnemyHealth* enemyHealth = nullptr;

    void onFirstUpdate() override;
    /// Counts how long a fit robot that is not down has had a piece sunk in the floor, and lifts it and
    /// stands it up once that reaches `downSeconds`.
    void onFrame() override;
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
    /// The height of the robot's lowest piece still on a joint (a limb that broke off may fall anywhere).
    float lowestPiece() const;
    /// Lifts the robot's pieces still on their joints clear of the floor, so the stand-up can right it.
    void liftAboveFloor();
    /// The name of the robot's root, for the log.
    const std::string& robotName() const;
    /// Marks the robot down: keeps the springs it has now to give back when it is up, and holds them off
    /// the battery meanwhile.
    void goDown();
    /// Waits `floorSeconds` on the floor, stands up, then gives the joints back their springs.
    Routine getUp(float floorSeconds);
    void setSprings(float spring);
    void restoreSprings();
    void holdBattery(bool held);

    bool down_ = false;
    std::vector<float> springsBefore_;
    /// The piece each of `joints` moves, parallel to it; parts of the same tree.
    std::vector<Body*> pieces_;
    float sunkFor_ = 0;
};

}  // namespace gb::game
