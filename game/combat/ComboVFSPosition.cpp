/*
 * Takes over the parent-relative position of _target a single time, at creation, and does nothing
 * when _target is null.
 */
#include "game/combat/ComboVFSPosition.h"

#include "engine/core/GameObject.h"

namespace gb::game {

void ComboVFSPosition::onCreated() {
    if (_target) gameObject().transform().setLocalPosition(_target->transform().localPosition());
}

void ComboVFSPosition::remapReferences(const CloneMap& map) {
    map.remap(_target);
}

}  // namespace gb::game
