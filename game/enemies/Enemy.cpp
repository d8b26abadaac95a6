/*
 * Drives one enemy robot through its intro, chase and attack by setting animator flags and pushing
 * its pelvis. Creation starts the intro, and the physics step keeps the robot from running or
 * punching until introFinished is set, either by the timer or by the shared fight flag. After that
 * the physics step picks running or punching by distance. The pauseWeapon routine runs beside it
 * and only flips isWeaponPause, which the physics step reads to allow or hold the attack.
 */
#include "game/enemies/Enemy.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/combat/EnemyHealth.h"
#include "game/flow/FightEvents.h"
#include "game/flow/ProgramWideValues.h"

namespace gb::game {

void Enemy::onCreated() {
    if (!isFromWave) engine().values().get<FightTotals>().enemiesCount += 1;
    engine().values().get<FightEvents>().enemyJoined.announce(scene());
    // Wave robots leave this flag alone, so one that joins while it is true has its intro ended at
    // its next physics step.
    if (!isFromWave) engine().values().get<EnemyFightFlags>().isFightBegin = false;
    startIntro();
}

void Enemy::onFirstUpdate() {
    if (weapon)
        startRoutine(pauseWeapon());
    else
        isWeaponPause = false;
    if (!bodyAnimator) return;
    if (club)
        bodyAnimator->setBool("DubinaIdle", true);
    else if (weapon)
        bodyAnimator->setBool("WeaponIdle", true);
}

void Enemy::startIntro() {
    introFinished = false;
    countedIntroDone_ = false;
    if (bodyAnimator) {
        // The upper bound is exclusive, so IntroType is 1 to 12.
        bodyAnimator->setInteger("IntroType", engine().random().range(1, 13));
        bodyAnimator->setBool("Intro", true);
    }
    faceTarget();
    invoke("IntroSceneDone", kIntroSeconds);
}

void Enemy::introSceneDone() {
    // Both the timer and the physics step can end the intro; the flag lets only the first through,
    // and startIntro re-arms it.
    if (countedIntroDone_) return;
    countedIntroDone_ = true;
    cancelInvoke("IntroSceneDone");
    if (bodyAnimator) {
        bodyAnimator->setSpeed(punchMaxSpeedAnimator);
        bodyAnimator->setBool("Intro", false);
    }
    introFinished = true;
}

void Enemy::faceTarget() {
    const GameObject* chased = target.get();
    if (!joint || !chased || !pelvisTransform) return;
    glm::vec3 d = chased->transform().position() - pelvisTransform->transform().position();
    d.y = 0;
    // A target straight above or below leaves no direction once y is dropped. The limit applies to
    // the squared length, so 1e-8 means 0.0001 units.
    if (glm::dot(d, d) < 1e-8f) return;
    joint->setTargetRotation(glm::inverse(math::lookRotation(d, math::kUp)));
}

void Enemy::onPhysicsStep() {
    const auto& fight = engine().values().get<EnemyFightFlags>();
    if (!introFinished && fight.isFightBegin) introSceneDone();
    const auto& player = engine().values().get<PlayerHealthShared>();
    const bool destroyed = health && health->isDestroyed;
    // With nothing left to chase it stands, as it does while the player's robot is down.
    const GameObject* chased = target.get();
    if (introFinished && !destroyed && !player.isBroken && !player.isNoEnergy && chased) {
        faceTarget();
        if (pelvisTransform)
            distance = glm::length(chased->transform().position() - pelvisTransform->transform().position());
        // With the defaults this is 5 * 1.0, and a distance of exactly 5 already attacks.
        if (distance <= distanceToPunch * reachScale) {
            if (legsAnimator) {
                legsAnimator->setBool("Run", false);
                // The legs animator is slowed to 0.1 here, so the running branch has to restore
                // its full speed.
                if (legsAnimator->speed() > 0.2f) legsAnimator->setSpeed(0.1f);
            }
            if (bodyAnimator) bodyAnimator->setBool("Punch", !isWeaponPause);
        } else {
            if (legsAnimator) {
                legsAnimator->setBool("Run", true);
                if (legsAnimator->speed() != legsMaxSpeedAnimator)
                    legsAnimator->setSpeed(legsMaxSpeedAnimator);
            }
            if (bodyAnimator) bodyAnimator->setBool("Punch", false);
            if (pelvisBody) {
                glm::vec3 forward = pelvisBody->gameObject().transform().forward();
                // The push follows the pelvis's own forward, not the line to the target, so
                // closing in depends on faceTarget having turned the robot.
                pelvisBody->addForce(forward * (maxSpeedAcceleration * pushPerUnit), ForceMode::Acceleration);
            }
        }
    } else {
        if (legsAnimator) legsAnimator->setBool("Run", false);
        if (bodyAnimator) bodyAnimator->setBool("Punch", false);
    }
    // This sits outside the chase test, so the mark follows the aiming flag during the intro and
    // after destruction too.
    if (GameObject* mark = shoulderWeaponTargetPanel.get()) {
        const bool aiming = engine().values().get<ShoulderWeaponFlags>().isShoulderWeapon;
        if (aiming)
            mark->setActive(true);
        else if (mark->activeSelf())
            mark->setActive(false);
    }
}

Routine Enemy::pauseWeapon() {
    for (;;) {
        isWeaponPause = false;
        // With exclusive upper bounds the attack is open for 1 to 3 s, then held for 4 to 7 s.
        co_await WaitForSeconds{static_cast<double>(engine().random().range(1, 4))};
        isWeaponPause = true;
        co_await WaitForSeconds{static_cast<double>(engine().random().range(4, 8))};
    }
}

const OperationTable* Enemy::operations() const {
    // startIntro and introSceneDone use "IntroSceneDone" as a string for the timer, so the names
    // must stay in step.
    static const OperationTable table =
        OperationTable().add("StartIntro", &Enemy::startIntro).add("IntroSceneDone", &Enemy::introSceneDone);
    return &table;
}

void Enemy::remapReferences(const CloneMap& map) {
    map.remap(target);
    map.remap(joint);
    map.remap(pelvisTransform);
    map.remap(bodyAnimator);
    map.remap(legsAnimator);
    map.remap(shoulderWeaponTargetPanel);
    map.remap(health);
    map.remap(pelvisBody);
}

}  // namespace gb::game
