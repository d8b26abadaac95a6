/*
 * Takes a robot down and stands it up again by changing its joint springs. There are two ways in:
 * knockDown() softens the joints and waits on the floor, while onFrame() finds a robot sunk in the
 * floor and skips straight to standing up. Both go through goDown(), which saves the springs, and
 * end in getUp(), which gives them back; `down_` keeps the two from overlapping.
 */
#include "game/combat/Knockdown.h"

#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"

#include <algorithm>
#include <limits>

namespace gb::game {

void Knockdown::onFirstUpdate() {
    for (GameObject* o = &gameObject(); o && !playerHealth && !enemyHealth; o = o->parent()) {
        playerHealth = o->getComponent<PlayerHealth>();
        enemyHealth = o->getComponent<EnemyHealth>();
    }
    // Null entries are kept so that index i means the same joint in `pieces_` and `joints`.
    pieces_.clear();
    for (const ConfigurableJoint* joint : joints)
        pieces_.push_back(joint ? joint->gameObject().getComponent<Body>() : nullptr);
}

void Knockdown::onFrame() {
    // One frame above the limit clears the count, so the robot must stay sunk for `downSeconds`
    // without a break.
    if (down_ || lowestPiece() >= -sunkDepth || !robotIsFit()) {
        sunkFor_ = 0;
        return;
    }
    sunkFor_ += time().deltaTime();
    if (sunkFor_ < downSeconds) return;
    sunkFor_ = 0;
    log().debugf("Knockdown: {} was held in the floor for {:.1f} s and gets up at {:.2f} s", robotName(),
                 downSeconds, time().time());
    liftAboveFloor();
    goDown();
    // The time on the floor has already been served while sunk, hence no further wait.
    startRoutine(getUp(0));
}

void Knockdown::onTriggerEnter(const TriggerContact& contact) {
    if (contact.otherTag == tags::kHurt) knockDown();
}

// The stopped routine can no longer release the battery, so it is done here; otherwise
// `springsHeld` would stay set.
void Knockdown::onDeactivated() {
    if (!down_) return;
    down_ = false;
    holdBattery(false);
}

bool Knockdown::robotIsFit() const {
    if (enemyHealth && (enemyHealth->isDestroyed || enemyHealth->hp <= 0)) return false;
    if (playerHealth && (playerHealth->isBroken() || playerHealth->isNoEnergy())) return false;
    return true;
}

void Knockdown::knockDown() {
    if (down_ || !robotIsFit()) return;
    // goDown() must come before setSprings(), or the collapse spring would be saved as the one to
    // restore.
    goDown();
    setSprings(collapseSpring);
    log().debugf("Knockdown: {} collapses at {:.2f} s", robotName(), time().time());
    startRoutine(getUp(downSeconds));
}

// With no piece left on a joint this returns the largest float, which counts as neither sunk nor
// in need of a lift.
float Knockdown::lowestPiece() const {
    float lowest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < pieces_.size() && i < joints.size(); ++i)
        if (pieces_[i] && joints[i] && !joints[i]->isBroken())
            lowest = std::min(lowest, pieces_[i]->position().y);
    return lowest;
}

void Knockdown::liftAboveFloor() {
    const float lowest = lowestPiece();
    if (lowest >= sunkClearance) return;
    // A lowest piece at −0.9 is raised by 1.05; one at −3 would need 3.15 but gets 2. Every
    // attached piece moves by the same amount, which keeps the pose.
    const glm::vec3 lift{0, std::min(sunkClearance - lowest, sunkLiftLimit), 0};
    for (std::size_t i = 0; i < pieces_.size() && i < joints.size(); ++i)
        if (Body* piece = pieces_[i]; piece && joints[i] && !joints[i]->isBroken()) {
            piece->setPosition(piece->position() + lift);
            // Speed left from the blow could drive the piece back into the floor.
            piece->setVelocity({0, 0, 0});
            piece->setAngularVelocity({0, 0, 0});
        }
}

const std::string& Knockdown::robotName() const {
    const GameObject* robot = &gameObject();
    while (robot->parent() && !robot->getComponent<PlayerHealth>() && !robot->getComponent<EnemyHealth>())
        robot = robot->parent();
    return robot->name();
}

void Knockdown::goDown() {
    down_ = true;
    sunkFor_ = 0;
    springsBefore_.clear();
    for (const ConfigurableJoint* joint : joints) springsBefore_.push_back(joint ? joint->spring() : 0.0f);
    holdBattery(true);
}

Routine Knockdown::getUp(float floorSeconds) {
    if (floorSeconds > 0) co_await WaitForSeconds{floorSeconds};
    // A robot that broke or ran out of charge on the floor stays there.
    if (robotIsFit()) {
        setSprings(standUpSpring);
        co_await WaitForSeconds{standUpSeconds};
        if (robotIsFit()) restoreSprings();
    }
    down_ = false;
    holdBattery(false);
}

void Knockdown::setSprings(float spring) {
    for (ConfigurableJoint* joint : joints)
        if (joint && !joint->isBroken()) joint->setSpring(spring);
}

void Knockdown::restoreSprings() {
    for (std::size_t i = 0; i < joints.size() && i < springsBefore_.size(); ++i)
        if (ConfigurableJoint* joint = joints[i]; joint && !joint->isBroken())
            joint->setSpring(springsBefore_[i]);
}

void Knockdown::holdBattery(bool held) {
    // The battery writes the springs every step from the charge; while the robot is down it must not.
    if (playerHealth) playerHealth->springsHeld = held;
}

void Knockdown::remapReferences(const CloneMap& map) {
    map.remapAll(joints);
    map.remap(playerHealth);
    map.remap(enemyHealth);
    map.remapAll(pieces_);
}

const OperationTable* Knockdown::operations() const {
    static const OperationTable table = OperationTable().add("KnockDown", &Knockdown::knockDown);
    return &table;
}

}  // namespace gb::game
