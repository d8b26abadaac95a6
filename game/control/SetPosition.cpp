/*
 * Moves the target object once, on the first update, and does nothing without a target.
 */
#include "game/control/SetPosition.h"

#include "engine/core/GameObject.h"

namespace gb::game {

void SetPosition::onFirstUpdate() {
    if (targetObject) targetObject->transform().setLocalPosition(newPosition);
}

void SetPosition::remapReferences(const CloneMap& map) {
    map.remap(targetObject);
}

}  // namespace gb::game
