/*
 * Reports hard contacts of the robot's body to PlayerHP as hits, with the other object's tag and
 * the contact speed, and flashes an effect where that object is. The effect is switched off later
 * by HideVfx, which is scheduled by name and therefore has to be in the operation table.
 */
#include "game/combat/PlayerBodyPunch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/PlayerHP.h"
#include "game/combat/SceneLookup.h"

#include <string>

namespace gb::game {

void PlayerBodyPunch::onCreated() {
    if (!_playerHP) _playerHP = findInScene<PlayerHP>(scene(), true);
}

void PlayerBodyPunch::onCollisionEnter(const Collision& collision) {
    const float speed = collision.relativeSpeed;
    // A contact at exactly kMinHitSpeed is still too soft to count.
    if (speed <= kMinHitSpeed) return;
    if (collision.other && collision.otherTag != tags::kPlayer && collision.otherTag != tags::kHand)
        HitVFX(*collision.other, _handHitVFX);
    // Whatever the tag: an unknown one deals nothing but a hard contact still breaks the combo.
    if (_playerHP) _playerHP->Damage(std::string(collision.otherTag), speed);
}

void PlayerBodyPunch::HitVFX(const GameObject& at, GameObject* vfx) {
    if (!vfx) return;
    // Switching off first makes an effect still showing from the previous hit start again at the
    // new place.
    vfx->setActive(false);
    vfx->transform().setPosition(at.transform().position());
    vfx->setActive(true);
    // The string must match the name in operations().
    invoke("HideVfx", kVfxSeconds);
}

void PlayerBodyPunch::HideVfx() {
    if (_handHitVFX) _handHitVFX->setActive(false);
    if (_bulletHitVFX) _bulletHitVFX->setActive(false);
}

void PlayerBodyPunch::remapReferences(const CloneMap& map) {
    map.remap(_playerHP);
    map.remap(_handHitVFX);
    map.remap(_bulletHitVFX);
}

const OperationTable* PlayerBodyPunch::operations() const {
    // Built on the first call and shared by all instances, so it may hold nothing that belongs to
    // one object.
    static const OperationTable table = OperationTable().add("HideVfx", &PlayerBodyPunch::HideVfx);
    return &table;
}

}  // namespace gb::game
