#pragma once

#include "engine/physics/BodySettings.h"
#include "engine/physics/JointSettings.h"
#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace gb {

class PhysicsWorld;

/// The fifteen pieces of the test humanoid, parents before children.
enum class RigPart : std::uint8_t {
    Pelvis,
    Torso,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    ThighL,
    ShinL,
    FootL,
    ThighR,
    ShinR,
    FootR,
};
inline constexpr std::size_t kRigPartCount = 15;

/// Tuning of the test humanoid. Lengths scale with `scale`, masses with `massScale`.
struct HumanoidRigSettings {
    float scale = 1.0f;
    float massScale = 1.0f;
    /// Drive of every limb joint toward its pose.
    AngularDrive limbDrive{20000.0f, 1000.0f};
    /// Drive of the pelvis toward the facing, against the world.
    AngularDrive pelvisDrive{20000.0f, 1000.0f};
    /// Feet heavier than their share, with more inertia, keep the standing rig from buzzing or creeping on
    /// the floor.
    float footMass = 6.0f;
    float footInertiaScale = 8.0f;
    /// Solver iterations of the limb and pelvis joints; 0 = the world's.
    int limbIterations = 0;
    int pelvisIterations = 0;
    bool handContinuousCollision = false;
    PhysicsMaterial material{0.8f, 0.0f};
};

/// One piece of the humanoid as plain data: what the rig builder makes through PhysicsWorld and what a
/// benchmark may rebuild in raw Bullet. Positions are for a rig standing on y = 0, facing +Z.
struct RigPieceSpec {
    RigPart part = RigPart::Pelvis;
    RigPart parent = RigPart::Pelvis;  // the pelvis's own parent is the world
    ColliderSettings collider;
    float mass = 1.0f;
    glm::vec3 position{0.0f};
    glm::vec3 inertiaScale{1.0f};
    /// Where the piece hangs on its parent (rig space); unused for the pelvis.
    glm::vec3 jointPoint{0.0f};
};

/// Targets of the limb drives: each entry is the rotation of a piece away from its rest pose, in its
/// parent's frame (identity = the rest pose, standing straight with the arms down). The pelvis entry is
/// not used; the pelvis follows the facing.
using RigPose = std::array<glm::quat, kRigPartCount>;

/// A generic 15-body ragdoll built only through PhysicsWorld: ball joints with angular drives between the
/// pieces, and a linear-free drive that holds the pelvis upright toward a facing.
class HumanoidRig {
public:
    /// The pieces for these settings, parents before children.
    static std::array<RigPieceSpec, kRigPartCount> describe(const HumanoidRigSettings& settings);
    /// Builds a rig standing at `position` (feet on its height), turned by `yawDeg` about +Y; its pieces
    /// share `collisionGroup` so that they never collide with each other.
    static HumanoidRig build(PhysicsWorld& world, const HumanoidRigSettings& settings, glm::vec3 position,
                             float yawDeg, std::uint32_t collisionGroup);

    BodyId body(RigPart part) const { return bodies_[std::size_t(part)]; }
    /// The joint of a piece to its parent; for the pelvis, its drive against the world.
    JointId joint(RigPart part) const { return joints_[std::size_t(part)]; }

    /// Sends every limb toward its pose entry.
    void setPose(PhysicsWorld& world, const RigPose& pose) const;
    /// Turns the pelvis goal to face `yawDeg` about +Y (0 = +Z, positive toward +X).
    void setFacing(PhysicsWorld& world, float yawDeg) const;
    /// Sets spring and damper of every joint, the pelvis's included.
    void setDrives(PhysicsWorld& world, float spring, float damper) const;
    static RigPose restPose();

private:
    std::array<BodyId, kRigPartCount> bodies_{};
    std::array<JointId, kRigPartCount> joints_{};
    glm::quat pelvisRest_{1, 0, 0, 0};
};

}  // namespace gb
