#pragma once

#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace gb {

/// Limits of a joint's rotation away from its rest pose, in degrees, measured as the rotation vector of
/// the body relative to the rest pose in the rest frame: X within [lowX, highX], Y within ±y, Z within ±z.
struct AngularLimits {
    bool enabled = false;
    float lowX = -180.0f;
    float highX = 180.0f;
    float y = 180.0f;
    float z = 180.0f;
};

/// The angular drive of a joint (units and mapping: PhysicsWorld.h).
struct AngularDrive {
    /// Spring k in N·m per radian of error; negative values count as 0.
    float spring = 0.0f;
    /// Damper c in N·m·s per radian; negative values count as 0.
    float damper = 0.0f;
    /// Largest torque per axis the drive may use, N·m.
    float maxForce = std::numeric_limits<float>::infinity();
    /// Largest speed (rad/s) at which the drive corrects its position error; raise it for fast arms.
    float maxCorrectionSpeed = 30.0f;
};

/// Everything a new joint needs. The joint ties `body` to `connected`, or to the world when `connected` is
/// not valid. The relative rotation at creation is the rest pose.
struct JointSettings {
    BodyId body;
    BodyId connected;
    /// The pivot in `body`'s frame (m).
    glm::vec3 anchor{0.0f};
    /// The pivot in `connected`'s frame, or in world coordinates for a world joint.
    glm::vec3 connectedAnchor{0.0f};
    /// Computes `connectedAnchor` so that both pivots coincide at creation.
    bool autoConnectedAnchor = true;
    /// True: the pivots are held together (a ball joint). False: the body moves freely and only the
    /// angular drive and limits act (a pelvis held upright against the world).
    bool linearLocked = true;
    /// Whether the two bodies still collide with each other.
    bool collideConnected = false;
    AngularLimits limits;
    AngularDrive drive;
    /// The drive's goal relative to the connected frame is rest · inverse(targetRotation).
    glm::quat targetRotation{1, 0, 0, 0};
    /// Feed-forward angular velocity of the body relative to the connected body, in the connected body's
    /// frame (rad/s).
    glm::vec3 targetAngularVelocity{0.0f};
    /// Force (N) on the ball joint beyond which the joint breaks; infinite = unbreakable.
    float breakForce = std::numeric_limits<float>::infinity();
    /// Whether jointForce() reports the force on the ball joint; a joint that can break measures it anyway.
    /// Off by default because the solver pays for it every step.
    bool measureForce = false;
    /// Solver iterations for this joint's rows; 0 = the world's count.
    int solverIterations = 0;
};

}  // namespace gb
