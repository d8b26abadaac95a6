/*
 * Drops contacts below the speed limit; for the rest it switches each non-null effect off and then
 * on, so one that is already active goes through activation again.
 */
#include "game/weapons/WeaponEffect.h"

#include "engine/core/GameObject.h"

namespace gb::game {

void WeaponEffect::onCollisionEnter(const Collision& collision) {
    if (collision.relativeSpeed < kMinSpeed) return;
    for (GameObject* effect : effects) {
        if (!effect) continue;
        effect->setActive(false);
        effect->setActive(true);
    }
}

void WeaponEffect::remapReferences(const CloneMap& map) {
    map.remapAll(effects);
}

}  // namespace gb::game
