/*
 * Turns physical contacts on one piece of a robot into damage for the whole robot. A contact
 * passes tests of health, lock, speed and tag in onCollisionEnter, its speed is scaled by the kind
 * of piece, and the result goes to EnemyHealth::takeHit. The combo level steers two side effects,
 * the push and the choice of hit effect. Delayed work comes back by name through the operations
 * table, so the strings given to invoke must match the names there.
 */
#include "game/combat/EnemyHitPart.h"

#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/EnemyHealth.h"

#include <algorithm>

namespace gb::game {

namespace {

/// Seconds a hit effect stays.
constexpr float kVfxSeconds = 0.5f;

// At combo level 0 the velocity is left alone, but the rest still runs. Without the rest, two
// quick strikes at level 2 would multiply the velocity by 12 × 12 = 144.
Routine pushRoutine(EnemyHitPart& part) {
    const float factor = EnemyHitPart::pushFactor(ComboMeter::levelOf(part.engine()));
    if (factor > 0 && part.body) part.body->setVelocity(part.body->velocity() * factor);
    part.pushesOnHit = false;
    co_await WaitForSeconds{EnemyHitPart::kPushRestSeconds};
    part.pushesOnHit = true;
}

}  // namespace

float EnemyHitPart::pushFactor(int comboLevel) {
    switch (comboLevel) {
        case 1:
            return 8;
        case 2:
            return 12;
        case 3:
            return 16;
        default:
            return 0;
    }
}

// The part starts locked and "IsPunched" unlocks it. A kind or health set up beforehand is kept;
// otherwise the nearest EnemyHealth wins, beginning with this object itself.
void EnemyHitPart::onFirstUpdate() {
    isHit = true;
    invoke("IsPunched", kSpawnLockSeconds);
    body = gameObject().getComponent<Body>();
    lastTag = gameObject().tag();
    if (!kind)
        kind = lastTag == tags::kEnemyHand   ? PieceKind::Hand
               : lastTag == tags::kEnemyHead ? PieceKind::Head
                                             : PieceKind::Body;
    for (GameObject* o = &gameObject(); o && !enemyHealth; o = o->parent())
        enemyHealth = o->getComponent<EnemyHealth>();
}

void EnemyHitPart::onCollisionEnter(const Collision& collision) {
    if (!enemyHealth || enemyHealth->hp <= 0) return;
    const std::string tag(collision.otherTag);
    // Power 50 is not below kStrongPower, so it weighs 1.5: with maxHp 30 that is 1.5 × 30 / 20 =
    // 2.25 health before the combo factor.
    if (tag == tags::kHammerA4) {
        // The hammer trap hurts whatever the lock and the speed; the contact then goes on like any other.
        enemyHealth->takeHit(kHammerPower, tag);
        if (collision.other) showHitEffect(*collision.other, power);
    }
    if (isHit) return;
    // This keeps the raw speed; the factors go only into takeHit's argument, so the effect is
    // chosen by unscaled speed.
    power = collision.relativeSpeed;
    if (power <= kMinContactSpeed) return;
    // This test can start the push, so it must follow the lock and speed tests, or rejected
    // contacts would push the part too.
    if (!isPlayerStrike(tag)) return;
    // A contact at speed 24 gives 12 on a hand, 28.8 there from a shoulder shot, 48 on a head and
    // 36 elsewhere.
    if (kind == PieceKind::Hand) {
        enemyHealth->takeHit(
            power * (tags::isShoulderWeaponBullet(tag) ? kHandShoulderShotFactor : kHandFactor), tag);
    } else if (kind == PieceKind::Head) {
        enemyHealth->takeHit(power * kHeadFactor, tag);
        if (collision.other) showHitEffect(*collision.other, power);
    } else {
        // Only this branch locks the part again; heads and hands take each contact that passes the
        // tests.
        invoke("IsPunched", rechargeSeconds);
        enemyHealth->takeHit(power * kBodyFactor, tag);
        if (collision.other) showHitEffect(*collision.other, power);
        isHit = true;
    }
}

// `done` makes this happen once, so the body's kinematic state is not overwritten in later frames.
void EnemyHitPart::onAfterFrame() {
    if (done || !enemyHealth || !enemyHealth->isDestroyed) return;
    if (body) body->setKinematic(false);
    done = true;
}

void EnemyHitPart::endHitLock() {
    isHit = false;
}

bool EnemyHitPart::isPlayerStrike(std::string_view tag) {
    const auto it = std::find(playerPunchTags.begin(), playerPunchTags.end(), tag);
    if (it == playerPunchTags.end()) return false;
    // The index decides: 0 to 23 push and count, 24 to 30 only count, and a tag listed from 31 on
    // is refused. Inserting a tag early in the list shifts the others across these limits.
    const auto position = it - playerPunchTags.begin();
    if (position < kPushingTags) {
        if (pushesOnHit) startPush();
        return true;
    }
    return position < kCountingTags;
}

// `pushesOnHit` is tested by the caller, so "CollisionForce" pushes even during the rest.
void EnemyHitPart::startPush() {
    startRoutine(pushRoutine(*this));
}

void EnemyHitPart::showHitEffect(const GameObject& at, float punchPower) {
    const Ref<GameObject>* chosen = nullptr;
    switch (ComboMeter::levelOf(engine())) {
        case 1:
            chosen = &comboEffect1;
            break;
        case 2:
            chosen = &comboEffect2;
            break;
        case 3:
            chosen = &comboEffect3;
            break;
        default:
            chosen = punchPower < EnemyHealth::kLightPower    ? &lightHitEffect
                     : punchPower < EnemyHealth::kStrongPower ? &mediumHitEffect
                                                              : &strongHitEffect;
    }
    GameObject* effect = chosen->get();
    if (!effect) return;
    effect->setActive(true);
    effect->transform().setPosition(at.transform().position());
    invoke("HideVfx", kVfxSeconds);
}

void EnemyHitPart::hideHitEffects() {
    for (const Ref<GameObject>* ref :
         {&lightHitEffect, &mediumHitEffect, &strongHitEffect, &comboEffect1, &comboEffect2, &comboEffect3})
        if (GameObject* effect = ref->get()) effect->setActive(false);
}

void EnemyHitPart::remapReferences(const CloneMap& map) {
    map.remap(enemyHealth);
    map.remap(body);
    map.remap(lightHitEffect);
    map.remap(mediumHitEffect);
    map.remap(strongHitEffect);
    map.remap(comboEffect1);
    map.remap(comboEffect2);
    map.remap(comboEffect3);
}

const OperationTable* EnemyHitPart::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("IsPunched", &EnemyHitPart::endHitLock)
                                            .add("HideVfx", &EnemyHitPart::hideHitEffects)
                                            .add("CollisionForce", &EnemyHitPart::startPush);
    return &table;
}

}  // namespace gb::game
