/*
 * Derives a pose from the anchor's position and heading and gives it to the body in two ways: set
 * outright on activation, moved on each physics step. Without an anchor the target is the object's
 * present pose, so the body stays put.
 */
#include "game/weapons/ShieldMount.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"
#include "game/control/Follow.h"

namespace gb::game {

glm::quat ShieldMount::targetRotation() const {
    if (!anchor) return gameObject().transform().rotation();
    return math::euler(0, Follow::heading(anchor->rotation()), 0);
}

glm::vec3 ShieldMount::targetPosition() const {
    if (!anchor) return gameObject().transform().position();
    // With heading 0, an offset of (0, 0.6, 0.6) lands 0.6 above the anchor and 0.6 along z.
    return anchor->position() + targetRotation() * offset;
}

void ShieldMount::onActivated() {
    Body* own = gameObject().getComponent<Body>();
    if (!own) return;
    own->setPosition(targetPosition());
    own->setRotation(targetRotation());
}

void ShieldMount::onPhysicsStep() {
    Body* own = gameObject().getComponent<Body>();
    if (!own) return;
    own->movePosition(targetPosition());
    own->moveRotation(targetRotation());
}

void ShieldMount::remapReferences(const CloneMap& map) {
    map.remap(anchor);
}

}  // namespace gb::game
