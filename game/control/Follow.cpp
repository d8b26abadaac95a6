/*
 * Copies one object's local position and another's world heading onto its own local transform each
 * frame. Either target may be null, which leaves that part unchanged.
 */
#include "game/control/Follow.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

namespace gb::game {

float Follow::heading(glm::quat rotation) {
    return math::eulerAngles(rotation).y;
}

void Follow::onFrame() {
    Transform& own = gameObject().transform();
    if (positionTarget) own.setLocalPosition(positionTarget->transform().localPosition());
    // Pitch and roll are written as zero, so the camera's tilt never tips the markers.
    if (rotationTarget)
        own.setLocalRotation(math::euler(0, heading(rotationTarget->transform().rotation()), 0));
}

void Follow::remapReferences(const CloneMap& map) {
    map.remap(positionTarget);
    map.remap(rotationTarget);
}

}  // namespace gb::game
