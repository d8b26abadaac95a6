/*
 * Takes the vector from its object to the target each frame and turns the object fully along it in
 * one go.
 */
#include "game/control/LookAt.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

namespace gb::game {

void LookAt::onFrame() {
    if (!target) return;
    Transform& own = gameObject().transform();
    const glm::vec3 to = target->transform().position() - own.position();
    // Skips the turn within a millionth of a unit of the target, where the vector gives no usable
    // direction; 1e-12 is a squared length.
    if (glm::dot(to, to) > 1e-12f) own.setRotation(math::lookRotation(to));
}

void LookAt::remapReferences(const CloneMap& map) {
    map.remap(target);
}

}  // namespace gb::game
