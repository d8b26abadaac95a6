/*
 * Turns physics contacts on one robot piece into damage for the EnemyHP found on the piece or
 * above it. A contact must pass the health, lock, speed and tag tests; then its speed times the
 * piece's factor goes to EnemyHP::Damage, and heads and bodies also show an effect. The lock is
 * isPanched, held after spawning and after a counted body hit until the delayed call to IsPunched
 * clears it. Tags early in the list also speed the piece up, through a routine that rests between
 * pushes. Once the robot is destroyed, the piece's body stops being kinematic.
 */
#include "game/combat/EnemyBodyPartHp.h"

#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboController.h"
#include "game/combat/EnemyHP.h"

#include <algorithm>

namespace gb::game {

namespace {

/// Seconds a hit effect stays.
constexpr float kVfxSeconds = 0.5f;

Routine pushRoutine(EnemyBodyPartHp& part) {
    const float factor = EnemyBodyPartHp::pushFactor(ComboController::levelOf(part.engine()));
    // Scales the velocity the piece already has: at level 2 a speed of 0.5 becomes 6. Factor 0 is
    // skipped, since multiplying by it would stop the piece dead.
    if (factor > 0 && part.rb) part.rb->setVelocity(part.rb->velocity() * factor);
    // Stays false through the wait, so TagChecker starts no second push meanwhile.
    part._collisionForce = false;
    co_await WaitForSeconds{EnemyBodyPartHp::kPushRestSeconds};
    part._collisionForce = true;
}

}  // namespace

float EnemyBodyPartHp::pushFactor(int comboLevel) {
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

void EnemyBodyPartHp::onFirstUpdate() {
    isPanched = true;
    invoke("IsPunched", kSpawnLockSeconds);
    rb = gameObject().getComponent<Body>();
    _gameObjTag = gameObject().tag();
    if (!kind)
        kind = _gameObjTag == tags::kEnemyHand  ? PieceKind::Hand
               : _gameObjTag == tags::kEnemyHad ? PieceKind::Head
                                                : PieceKind::Body;
    // Climbs from the piece itself, so the nearest EnemyHP wins; one set beforehand is kept.
    for (GameObject* o = &gameObject(); o && !enemyHP; o = o->parent()) enemyHP = o->getComponent<EnemyHP>();
}

void EnemyBodyPartHp::onCollisionEnter(const Collision& collision) {
    if (!enemyHP || enemyHP->hp <= 0) return;
    const std::string tag(collision.otherTag);
    if (tag == tags::kMolotA4) {
        // The hammer trap hurts whatever the lock and the speed; the contact then goes on like any other.
        enemyHP->Damage(kHammerPower, tag);
        if (collision.other) HitVFX(*collision.other, power);
    }
    if (isPanched) return;
    power = collision.relativeSpeed;
    if (power <= kMinContactSpeed) return;
    // Comes after the lock and speed tests because TagChecker may start a push, which a locked or
    // slow contact must not do.
    if (!TagChecker(tag)) return;
    if (kind == PieceKind::Hand) {
        enemyHP->Damage(power * (tags::isShoulderWeaponBullet(tag) ? kHandShoulderShotFactor : kHandFactor),
                        tag);
    } else if (kind == PieceKind::Head) {
        enemyHP->Damage(power * kHeadFactor, tag);
        if (collision.other) HitVFX(*collision.other, power);
    } else {
        // Only body pieces take the lock again; hands and heads can count on their very next
        // contact.
        invoke("IsPunched", _rechargeTime);
        enemyHP->Damage(power * kBodyFactor, tag);
        if (collision.other) HitVFX(*collision.other, power);
        isPanched = true;
    }
}

void EnemyBodyPartHp::onAfterFrame() {
    if (done || !enemyHP || !enemyHP->isDestroyed) return;
    if (rb) rb->setKinematic(false);
    done = true;
}

void EnemyBodyPartHp::IsPunched() {
    isPanched = false;
}

// The order of _playerPunchTags carries meaning: the first kPushingTags entries count and push,
// those up to kCountingTags only count, and later ones are ignored like unknown tags.
bool EnemyBodyPartHp::TagChecker(std::string_view tag) {
    const auto it = std::find(_playerPunchTags.begin(), _playerPunchTags.end(), tag);
    if (it == _playerPunchTags.end()) return false;
    const auto position = it - _playerPunchTags.begin();
    if (position < kPushingTags) {
        if (_collisionForce) CollisionForce();
        return true;
    }
    return position < kCountingTags;
}

void EnemyBodyPartHp::CollisionForce() {
    startRoutine(pushRoutine(*this));
}

// Combo levels 1 to 3 choose the effect whatever the power. Otherwise the contact speed decides,
// before the piece's factor: 45 lies between 30 and 50 and gives _mediumtHitVFX.
void EnemyBodyPartHp::HitVFX(const GameObject& at, float punchPower) {
    GameObject* effect = nullptr;
    switch (ComboController::levelOf(engine())) {
        case 1:
            effect = _comboVFX1;
            break;
        case 2:
            effect = _comboVFX2;
            break;
        case 3:
            effect = _comboVFX3;
            break;
        default:
            effect = punchPower < EnemyHP::kLightPower    ? _litlHitVFX
                     : punchPower < EnemyHP::kStrongPower ? _mediumtHitVFX
                                                          : _highHitVFX;
    }
    if (!effect) return;
    effect->setActive(true);
    effect->transform().setPosition(at.transform().position());
    invoke("HideVfx", kVfxSeconds);
}

// Switches off all six, because the delayed call carries no word of which one was shown.
void EnemyBodyPartHp::HideVfx() {
    for (GameObject* effect : {_litlHitVFX, _mediumtHitVFX, _highHitVFX, _comboVFX1, _comboVFX2, _comboVFX3})
        if (effect) effect->setActive(false);
}

void EnemyBodyPartHp::remapReferences(const CloneMap& map) {
    map.remap(enemyHP);
    map.remap(rb);
    map.remap(_litlHitVFX);
    map.remap(_mediumtHitVFX);
    map.remap(_highHitVFX);
    map.remap(_comboVFX1);
    map.remap(_comboVFX2);
    map.remap(_comboVFX3);
}

// The delayed calls above name IsPunched and HideVfx by these strings, so both places must change
// together.
const OperationTable* EnemyBodyPartHp::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("IsPunched", &EnemyBodyPartHp::IsPunched)
                                            .add("HideVfx", &EnemyBodyPartHp::HideVfx)
                                            .add("CollisionForce", &EnemyBodyPartHp::CollisionForce);
    return &table;
}

}  // namespace gb::game
