/*
 * Takes the joint and the starting world rotation once, then on each physics step converts the
 * target bone's local rotation into a joint goal and blends the joint's present target towards it.
 */
#include "game/control/LookAtPhisicalBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/control/PhisicalBodyPart.h"

namespace gb::game {

void LookAtPhisicalBody::onFirstUpdate() {
    _joint = gameObject().getComponent<ConfigurableJoint>();
    _startRotation = gameObject().transform().rotation();
}

void LookAtPhisicalBody::onPhysicsStep() {
    if (!_joint || !_target) return;
    _endRotation = PhisicalBodyPart::targetFor(_target->transform().localRotation(), _startRotation);
    // The built-in rate of 10 clamps to 1 and takes the whole goal in one step; a rate such as 0.1
    // covers a tenth of the remaining way.
    _joint->setTargetRotation(
        math::nlerp(_joint->targetRotation(), _endRotation, math::clamp01(_rotateVelocity)));
}

void LookAtPhisicalBody::remapReferences(const CloneMap& map) {
    map.remap(_target);
    map.remap(_joint);
}

}  // namespace gb::game
