/*
 * Turns fast contacts on a robot part into a visual effect and a damage call. A collision above
 * the speed floor moves the effect to the other object and hands tag and speed to the health
 * component, which weighs them. Hiding is a delayed call that reaches its method by name, so the
 * string given to invoke must match the one in the operation table.
 */
#include "game/combat/PlayerHitSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/PlayerHealth.h"

#include <string>

namespace gb::game {

void PlayerHitSensor::onCreated() {
    if (!playerHealth) playerHealth = findInScene<PlayerHealth>(scene(), true);
}

void PlayerHitSensor::onCollisionEnter(const Collision& collision) {
    const float speed = collision.relativeSpeed;
    if (speed <= kMinHitSpeed) return;
    if (collision.other && collision.otherTag != tags::kPlayer && collision.otherTag != tags::kHand)
        showHitEffect(*collision.other, handHitEffect.get());
    // Whatever the tag: an unknown one deals nothing but a hard contact still breaks the combo.
    if (playerHealth) playerHealth->takeHit(std::string(collision.otherTag), speed);
}

void PlayerHitSensor::showHitEffect(const GameObject& at, GameObject* vfx) {
    if (!vfx) return;
    vfx->setActive(false);
    vfx->transform().setPosition(at.transform().position());
    vfx->setActive(true);
    invoke("HideVfx", kVfxSeconds);
}

void PlayerHitSensor::hideHitEffects() {
    // Both references are looked up when the delay ends, because an effect may have been removed
    // in the meantime.
    for (const Ref<GameObject>* ref : {&handHitEffect, &bulletHitEffect})
        if (GameObject* effect = ref->get()) effect->setActive(false);
}

void PlayerHitSensor::remapReferences(const CloneMap& map) {
    map.remap(playerHealth);
    map.remap(handHitEffect);
    map.remap(bulletHitEffect);
}

const OperationTable* PlayerHitSensor::operations() const {
    static const OperationTable table = OperationTable().add("HideVfx", &PlayerHitSensor::hideHitEffects);
    return &table;
}

}  // namespace gb::game
