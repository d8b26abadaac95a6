#pragma once

#include "engine/physics/BodySettings.h"
#include "engine/physics/JointSettings.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gb {
class Engine;
class Log;
}  // namespace gb

namespace gb::game {

/// How a physical piece copies its animated bone.
enum class BoneFollow : std::uint8_t {
    Direct,  ///< BoneTracker: the joint's target is the bone's rotation every step.
    Eased,   ///< EasedBoneTracker: the target eases towards the bone's rotation.
    None,    ///< The pelvis: steered towards a facing instead.
};

/// One physical piece of a fighting robot, in robot space (the robot standing on y = 0, facing +Z).
struct RobotPieceBuild {
    /// Body and bone name ("pelvis", "upperArmR" …), the same as the model lists' body names.
    std::string name;
    /// The piece it hangs from; empty for the pelvis, which is held against the world.
    std::string parent;
    /// Origin of the piece's frame, where its joint turns and its models are placed.
    glm::vec3 pivot{0.0f};
    /// The collider, its centre relative to the pivot; the body's centre of mass is that centre.
    ColliderSettings collider;
    float mass = 1.0f;
    glm::vec3 inertiaScale{1.0f};
    AngularDrive drive;
    AngularLimits limits;
    /// Solver iterations of the piece's joint (0: the world's).
    int iterations = 0;
    bool continuousCollision = false;
    BoneFollow follow = BoneFollow::Direct;
    /// Blend per step for eased pieces.
    float rotateVelocity = 10.0f;
    /// Whether the joint's spring belongs to the battery's driven set (all limbs do; the pelvis has its own
    /// rules).
    bool driven = true;

    /// The centre of mass in robot space.
    glm::vec3 centre() const { return pivot + collider.center; }
};

/// The physical build shared by every fighting robot: pieces, joints, drives, materials and drag, read from
/// content/robots/build.json so the tuning lives in one data file.
struct RobotBuild {
    /// Pieces, parents before children; the first is the pelvis.
    std::vector<RobotPieceBuild> pieces;
    /// Material of the feet while they grip, and while they slide.
    PhysicsMaterial grip{1.0f, 0.0f};
    PhysicsMaterial slide{0.0f, 0.0f};
    /// Material of every other piece.
    PhysicsMaterial body{0.5f, 0.0f};
    /// Pelvis drag while the feet hold the robot (LegsFriction's `maxDragValue` for the player).
    float maxDrag = 10.0f;
    /// Angular drag of every piece.
    float angularDrag = 0.05f;
    /// Drive units of `RobotDrive` to m/s² of push on the pelvis.
    float pushPerUnit = 1.0f;
    /// The joint spring at full charge (PlayerHealth's `jointPositionSpringCount`).
    float fullSpring = 50000.0f;

    /// Index of a piece by name, or −1.
    int find(std::string_view name) const;
    const RobotPieceBuild* piece(std::string_view name) const;
    /// Total mass of the pieces (kg).
    float totalMass() const;
    /// Height of the top of the highest collider above the ground.
    float height() const;

    /// Reads a build file. Every fault (naming file and field) is added to `faults`; a file with any
    /// gives nothing.
    static std::optional<RobotBuild> load(const std::filesystem::path& file,
                                          std::vector<std::string>& faults);
    /// The build of an engine run, read from the content folder on first use. A bad file is logged and
    /// gives an empty build, which the builders refuse with a log line of their own.
    static const RobotBuild& shared(Engine& engine);
};

}  // namespace gb::game
