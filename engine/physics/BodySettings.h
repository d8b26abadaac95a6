#pragma once

#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace gb {

/// Collider shapes. Capsules and cylinders stand along their local Y axis.
enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Cylinder };

/// One collider of a body, placed relative to the body's origin (which is its centre of mass).
struct ColliderSettings {
    ShapeType type = ShapeType::Box;
    /// Box: half the size along each local axis (m).
    glm::vec3 halfExtents{0.5f};
    /// Sphere, capsule, cylinder: radius (m).
    float radius = 0.5f;
    /// Capsule and cylinder: full height along Y, caps included (m).
    float height = 2.0f;
    /// Offset and rotation of the collider in the body's frame.
    glm::vec3 center{0.0f};
    glm::quat rotation{1, 0, 0, 0};

    static ColliderSettings box(glm::vec3 halfExtents, glm::vec3 center = glm::vec3(0),
                                glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        ColliderSettings c;
        c.type = ShapeType::Box;
        c.halfExtents = halfExtents;
        c.center = center;
        c.rotation = rotation;
        return c;
    }
    static ColliderSettings sphere(float radius, glm::vec3 center = glm::vec3(0)) {
        ColliderSettings c;
        c.type = ShapeType::Sphere;
        c.radius = radius;
        c.center = center;
        return c;
    }
    static ColliderSettings capsule(float radius, float height, glm::vec3 center = glm::vec3(0),
                                    glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        ColliderSettings c;
        c.type = ShapeType::Capsule;
        c.radius = radius;
        c.height = height;
        c.center = center;
        c.rotation = rotation;
        return c;
    }
    static ColliderSettings cylinder(float radius, float height, glm::vec3 center = glm::vec3(0),
                                     glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        ColliderSettings c;
        c.type = ShapeType::Cylinder;
        c.radius = radius;
        c.height = height;
        c.center = center;
        c.rotation = rotation;
        return c;
    }
};

/// Surface properties of a body's colliders. Two touching bodies combine them by product, so a material
/// with friction 0 always slides and restitution needs both sides above 0 to bounce.
struct PhysicsMaterial {
    float friction = 0.6f;
    float restitution = 0.0f;
};

/// How addForce / addTorque read their vector.
enum class ForceMode : std::uint8_t {
    Force,           ///< N (or N·m), applied over the next step, scaled by the mass
    Acceleration,    ///< m/s² (or rad/s²) over the next step, whatever the mass
    Impulse,         ///< N·s (or N·m·s), applied at once
    VelocityChange,  ///< m/s (or rad/s), applied at once, whatever the mass
};

/// Everything a new body needs. Mass 0 makes a static body; `kinematic` a body moved only by the caller.
struct BodySettings {
    std::vector<ColliderSettings> colliders;
    /// kg; 0 = static.
    float mass = 1.0f;
    bool kinematic = false;
    /// A trigger volume: no collision response, only trigger enter and exit events.
    bool trigger = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 linearVelocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    /// Linear drag (1/s): each step v ← v / (1 + drag·dt), applied to forces and gravity of that step too.
    float drag = 0.0f;
    /// Angular drag (1/s), the same formula on the angular velocity.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Swept collision for fast small bodies (fists) so they cannot pass through others within one step.
    bool continuousCollision = false;
    /// Off by default: a sleeping body ignores new drive targets.
    bool allowSleep = false;
    PhysicsMaterial material;
    /// Multiplies the inertia computed from the colliders (heavy feet want more to keep a rig from buzzing).
    glm::vec3 inertiaScale{1.0f};
    /// Bodies sharing a nonzero group never collide with each other (the parts of one ragdoll).
    std::uint32_t collisionGroup = 0;
    /// Back references for the scene glue.
    void* userPointer = nullptr;
    std::string tag;
};

}  // namespace gb
