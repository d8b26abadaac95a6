#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace gb {
class ConfigurableJoint;
class PoseDriver;
struct BonePose;
}  // namespace gb

namespace gb::game {

/// Makes a physical piece copy the rotation of its animated bone: every physics step the piece's joint is
/// sent towards the bone's local rotation. The bone's own angular velocity goes to the drive as its target
/// velocity, so a fast clip (a punch) is followed without the lag of a spring chasing a moving goal.
///
/// The piece's start rotation is its world rotation when the fight starts; robots are built facing +Z, so
/// it matches the skeleton's rest pose, from which the bones' local rotations are measured.
class BoneTracker : public ComponentOf<BoneTracker> {
public:
    /// The animated bone this piece copies.
    GameObject* target = nullptr;
    /// The piece's own joint, taken at start.
    ConfigurableJoint* joint = nullptr;
    /// The piece's world rotation at start.
    glm::quat startRotation{1, 0, 0, 0};
    /// Passes the bone's angular velocity to the drive.
    bool feedForward = true;

    void onFirstUpdate() override;
    void onPhysicsStep() override;
    void remapReferences(const CloneMap& map) override;

    /// The joint target that makes a piece started at `onFirstUpdate` copy a bone at local rotation `local`.
    static glm::quat targetFor(glm::quat local, glm::quat start);
    /// The pose the bone's animator plays for `bone`, found once and then kept (null while none plays it);
    /// `hint` keeps where in that animator's pose the bone was.
    static const BonePose* playedPose(const GameObject& bone, const PoseDriver*& cache, int& hint);

private:
    const PoseDriver* driver_ = nullptr;
    int poseHint_ = -1;
};

}  // namespace gb::game
