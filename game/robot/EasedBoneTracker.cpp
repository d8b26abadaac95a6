/*
 * Blends a joint's target towards an animated bone's rotation, using BoneTracker's formula with
 * the joint and start rotation taken at the first update.
 */
#include "game/robot/EasedBoneTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/robot/BoneTracker.h"

namespace gb::game {

void EasedBoneTracker::onFirstUpdate() {
    joint = gameObject().getComponent<ConfigurableJoint>();
    startRotation = gameObject().transform().rotation();
}

void EasedBoneTracker::onPhysicsStep() {
    if (!joint || !target) return;
    endRotation = BoneTracker::targetFor(target->transform().localRotation(), startRotation);
    // The blend starts from the joint's present target: a rate of 0.1 covers about a tenth of what
    // remains, while the default 10 clamps to 1 and reaches the goal in one step.
    joint->setTargetRotation(math::nlerp(joint->targetRotation(), endRotation, math::clamp01(easeRate)));
}

void EasedBoneTracker::remapReferences(const CloneMap& map) {
    map.remap(target);
    map.remap(joint);
}

}  // namespace gb::game
