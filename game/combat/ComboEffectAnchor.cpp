/*
 * Copies the target's local position once at creation, without following later moves; a null
 * target leaves the object in place.
 */
#include "game/combat/ComboEffectAnchor.h"

#include "engine/core/GameObject.h"

namespace gb::game {

void ComboEffectAnchor::onCreated() {
    if (target) gameObject().transform().setLocalPosition(target->transform().localPosition());
}

void ComboEffectAnchor::remapReferences(const CloneMap& map) {
    map.remap(target);
}

}  // namespace gb::game
