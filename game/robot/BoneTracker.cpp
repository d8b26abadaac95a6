/*
 * Turns an animated bone's local rotation and spin into a joint's targets during the physics step.
 * The first update has to run before that, as it supplies the joint and the start rotation.
 */
#include "game/robot/BoneTracker.h"

#include "engine/animation/PoseDriver.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"

namespace gb::game {

// A bone at the start rotation yields the identity, so no turn is asked for; with an identity
// start, a bone turned 30 degrees yields -30 about the same axis.
glm::quat BoneTracker::targetFor(glm::quat local, glm::quat start) {
    return glm::inverse(local) * start;
}

const BonePose* BoneTracker::playedPose(const GameObject& bone, const PoseDriver*& cache, int& hint) {
    // The kept driver is asked first; once it no longer has the bone, the search climbs from the
    // bone through its parents.
    if (cache)
        if (const BonePose* p = cache->poseOf(bone, hint)) return p;
    for (const GameObject* o = &bone; o; o = o->parent())
        for (const auto& c : o->components())
            if (const auto* driver = dynamic_cast<const PoseDriver*>(c.get()))
                if (const BonePose* p = driver->poseOf(bone, hint)) {
                    cache = driver;
                    return p;
                }
    return nullptr;
}

void BoneTracker::onFirstUpdate() {
    joint = gameObject().getComponent<ConfigurableJoint>();
    startRotation = gameObject().transform().rotation();
}

void BoneTracker::onPhysicsStep() {
    if (!joint || !target) return;
    // A bone held by a single key (the hands) keeps the same target step after step; the drive would only
    // work the same goal out again.
    const glm::quat goal = targetFor(target->transform().localRotation(), startRotation);
    if (goal != joint->targetRotation()) joint->setTargetRotation(goal);
    if (!feedForward) return;
    const BonePose* pose = playedPose(*target, driver_, poseHint_);
    // Without an animated pose the target falls back to zero, or the joint would keep the last
    // clip's spin.
    const glm::vec3 spin = pose && pose->animated ? pose->angularVelocity : glm::vec3(0.0f);
    if (spin != joint->targetAngularVelocity()) joint->setTargetAngularVelocity(spin);
}

void BoneTracker::remapReferences(const CloneMap& map) {
    map.remap(target);
    map.remap(joint);
    // The kept driver belongs to the original's skeleton, so a copy has to search again.
    driver_ = nullptr;
    poseHint_ = -1;
}

}  // namespace gb::game
