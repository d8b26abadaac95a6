#include "game/control/Follow.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

namespace gb::game {

float Follow::heading(glm::quat rotation) {
    return math::eulerAngles(rotation).y;
}

void Follow::onFrame() {
    Transform& own = gameObject().transform();
    if (_positionTarget) own.setLocalPosition(_positionTarget->transform().localPosition());
    if (_rotationTarget)
        own.setLocalRotation(math::euler(0, heading(_rotationTarget->transform().rotation()), 0));
}

void Follow::remapReferences(const CloneMap& map) {
    map.remap(_positionTarget);
    map.remap(_rotationTarget);
}

}  // namespace gb::game
