#include "game/enemies/Enemy.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/combat/EnemyHP.h"
#include "game/combat/SceneLookup.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/ViktoryController.h"

namespace gb::game {

void Enemy::onCreated() {
    if (!isFromWawe) engine().values().get<FightTotals>().enemiesCount += 1;
    if (!_viktoryController) _viktoryController = findInScene<ViktoryController>(scene());
    if (_viktoryController) _viktoryController->UpdateUI();
    if (!isFromWawe) engine().values().get<EnemyFightFlags>().isFightBegin = false;
    StartIntro();
}

void Enemy::onFirstUpdate() {
    if (weapon)
        startRoutine(SetWeaponPause());
    else
        _isWeaponPause = false;
    if (!_bodyAnimator) return;
    if (dubina)
        _bodyAnimator->setBool("DubinaIdle", true);
    else if (weapon)
        _bodyAnimator->setBool("WeaponIdle", true);
}

void Enemy::StartIntro() {
    _isIntroSceneFinish = false;
    countedIntroDone_ = false;
    if (_bodyAnimator) {
        _bodyAnimator->setInteger("IntroType", engine().random().range(1, 13));
        _bodyAnimator->setBool("Intro", true);
    }
    FaceTarget();
    invoke("IntroSceneDone", kIntroSeconds);
}

void Enemy::IntroSceneDone() {
    if (countedIntroDone_) return;
    countedIntroDone_ = true;
    cancelInvoke("IntroSceneDone");
    if (_bodyAnimator) {
        _bodyAnimator->setSpeed(_panchMaxSpeedAnimator);
        _bodyAnimator->setBool("Intro", false);
    }
    _isIntroSceneFinish = true;
}

void Enemy::FaceTarget() {
    if (!_joint || !_target || !_pelvisTransform) return;
    glm::vec3 d = _target->transform().position() - _pelvisTransform->transform().position();
    d.y = 0;
    if (glm::dot(d, d) < 1e-8f) return;
    _joint->setTargetRotation(glm::inverse(math::lookRotation(d, math::kUp)));
}

void Enemy::onPhysicsStep() {
    const auto& fight = engine().values().get<EnemyFightFlags>();
    if (!_isIntroSceneFinish && fight.isFightBegin) IntroSceneDone();
    const auto& player = engine().values().get<PlayerHPShared>();
    const bool destroyed = _enemyHP && _enemyHP->isDestroyed;
    if (_isIntroSceneFinish && !destroyed && !player._isBroken && !player._isNoEnergy) {
        FaceTarget();
        if (_target && _pelvisTransform)
            _distance =
                glm::length(_target->transform().position() - _pelvisTransform->transform().position());
        if (_distance <= _distanceToPunch * reachScale) {
            if (_legsAnimator) {
                _legsAnimator->setBool("Run", false);
                if (_legsAnimator->speed() > 0.2f) _legsAnimator->setSpeed(0.1f);
            }
            if (_bodyAnimator) _bodyAnimator->setBool("Punch", !_isWeaponPause);
        } else {
            if (_legsAnimator) {
                _legsAnimator->setBool("Run", true);
                if (_legsAnimator->speed() != _legsMaxSpeedAnimator)
                    _legsAnimator->setSpeed(_legsMaxSpeedAnimator);
            }
            if (_bodyAnimator) _bodyAnimator->setBool("Punch", false);
            if (_pelvisRB) {
                glm::vec3 forward = _pelvisRB->gameObject().transform().forward();
                _pelvisRB->addForce(forward * (_maxSpeedAcceleration * pushPerUnit), ForceMode::Acceleration);
            }
        }
    } else {
        if (_legsAnimator) _legsAnimator->setBool("Run", false);
        if (_bodyAnimator) _bodyAnimator->setBool("Punch", false);
    }
    if (_shoulderWeaponTargetPanel) {
        const bool aiming = engine().values().get<ShoulderWeaponFlags>().isShoulderWeapon;
        if (aiming)
            _shoulderWeaponTargetPanel->setActive(true);
        else if (_shoulderWeaponTargetPanel->activeSelf())
            _shoulderWeaponTargetPanel->setActive(false);
    }
}

Routine Enemy::SetWeaponPause() {
    for (;;) {
        _isWeaponPause = false;
        co_await WaitForSeconds{static_cast<double>(engine().random().range(1, 4))};
        _isWeaponPause = true;
        co_await WaitForSeconds{static_cast<double>(engine().random().range(4, 8))};
    }
}

const OperationTable* Enemy::operations() const {
    static const OperationTable table =
        OperationTable().add("StartIntro", &Enemy::StartIntro).add("IntroSceneDone", &Enemy::IntroSceneDone);
    return &table;
}

void Enemy::remapReferences(const CloneMap& map) {
    map.remap(_target);
    map.remap(_joint);
    map.remap(_pelvisTransform);
    map.remap(_bodyAnimator);
    map.remap(_legsAnimator);
    map.remap(_shoulderWeaponTargetPanel);
    map.remap(_enemyHP);
    map.remap(_pelvisRB);
    map.remap(_viktoryController);
}

}  // namespace gb::game
