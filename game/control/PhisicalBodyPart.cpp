/*
 * Makes a physical body piece copy an animated bone by setting its joint's target rotation on each
 * physics step. With `feedForward` on, it also passes on the bone's angular velocity from the pose
 * driver that plays it.
 */
#include "game/control/PhisicalBodyPart.h"

#include "engine/animation/PoseDriver.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"

namespace gb::game {

// Gives the joint target relative to the starting rotation: when `local` equals `start` the result
// is the identity, meaning no turn.
glm::quat PhisicalBodyPart::targetFor(glm::quat local, glm::quat start) {
    return glm::inverse(local) * start;
}

// Asks the cached driver first, then searches from the bone up through its parents. The first
// driver with a pose for this bone is cached; if none has one, the cache stays as it was.
const BonePose* PhisicalBodyPart::playedPose(const GameObject& bone, const PoseDriver*& cache) {
    if (cache)
        if (const BonePose* p = cache->poseOf(bone)) return p;
    for (const GameObject* o = &bone; o; o = o->parent())
        for (const auto& c : o->components())
            if (const auto* driver = dynamic_cast<const PoseDriver*>(c.get()))
                if (const BonePose* p = driver->poseOf(bone)) {
                    cache = driver;
                    return p;
                }
    return nullptr;
}

void PhisicalBodyPart::onFirstUpdate() {
    _joint = gameObject().getComponent<ConfigurableJoint>();
    _startRotation = gameObject().transform().rotation();
}

void PhisicalBodyPart::onPhysicsStep() {
    if (!_joint || !_target) return;
    _joint->setTargetRotation(targetFor(_target->transform().localRotation(), _startRotation));
    if (!feedForward) return;
    const BonePose* pose = playedPose(*_target, driver_);
    // Zero is written when the bone is not animated, otherwise the joint would keep driving at the
    // last velocity.
    _joint->setTargetAngularVelocity(pose && pose->animated ? pose->angularVelocity : glm::vec3(0.0f));
}

void PhisicalBodyPart::remapReferences(const CloneMap& map) {
    map.remap(_target);
    map.remap(_joint);
    // The cached driver may belong to the original's hierarchy; the next step that needs it
    // searches again.
    driver_ = nullptr;
}

}  // namespace gb::game
