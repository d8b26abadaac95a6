#include "game/combat/Knockdown.h"

#include "engine/core/Engine.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"

namespace gb::game {

void Knockdown::onFirstUpdate() {
    for (GameObject* o = &gameObject(); o && !playerHealth && !enemyHealth; o = o->parent()) {
        playerHealth = o->getComponent<PlayerHealth>();
        enemyHealth = o->getComponent<EnemyHealth>();
    }
}

void Knockdown::onTriggerEnter(const TriggerContact& contact) {
    if (contact.otherTag == tags::kHurt) knockDown();
}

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
    down_ = true;
    springsBefore_.clear();
    for (const ConfigurableJoint* joint : joints) springsBefore_.push_back(joint ? joint->spring() : 0.0f);
    holdBattery(true);
    setSprings(collapseSpring);
    const GameObject* robot = &gameObject();
    while (robot->parent() && !robot->getComponent<PlayerHealth>() && !robot->getComponent<EnemyHealth>())
        robot = robot->parent();
    log().debugf("Knockdown: {} collapses at {:.2f} s", robot->name(), time().time());
    startRoutine(getUp());
}

Routine Knockdown::getUp() {
    co_await WaitForSeconds{downSeconds};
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
}

const OperationTable* Knockdown::operations() const {
    static const OperationTable table = OperationTable().add("KnockDown", &Knockdown::knockDown);
    return &table;
}

}  // namespace gb::game
