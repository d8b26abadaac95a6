#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gb {
class Body;
}

namespace gb::game {

/// Carries the shield's kinematic body in front of its robot: every physics step it moves the body to a
/// place fixed in the anchor piece's heading frame, upright whatever the piece's tilt. Being kinematic and
/// apart from the robot's joints, it adds no mass and pulls on no piece, so the robot runs and stands as
/// without it; when shown again it jumps to its place instead of sweeping there.
class ShieldMount : public ComponentOf<ShieldMount> {
public:
    /// The piece it rides with (the pelvis: it keeps upright and turns with the robot), of the same robot.
    Body* anchor = nullptr;
    /// The body's centre from the anchor, in the anchor's heading frame (x right, y up, z forward).
    glm::vec3 offset{0.0f};

    void onActivated() override;
    void onPhysicsStep() override;

    /// Where the body belongs now.
    glm::vec3 targetPosition() const;
    glm::quat targetRotation() const;

    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
