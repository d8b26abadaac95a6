#pragma once

#include "engine/core/Component.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace gb {

class ScenePhysics;
struct WorldFrame;

/// A physics body on a scene object, with its colliders. The fields are read when the object first becomes
/// active; later changes go through the setters. After each physics step the object's world position and
/// rotation follow the body; moving the object's transform from game code teleports the body (kinematic
/// bodies are moved instead, so that they push what they meet and report their speed). The object's scale
/// does not resize the colliders. Units as in PhysicsWorld.h.
class Body : public ComponentOf<Body> {
public:
    Body() = default;
    /// Copies the fields, not the body: the copy makes its own when it becomes active.
    Body(const Body& other);

    // --- fields, read when the body is made ---
    std::vector<ColliderSettings> colliders;
    float mass = 1.0f;
    /// Never moves (level geometry); mass is then ignored.
    bool isStatic = false;
    bool isKinematic = false;
    bool isTrigger = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool continuousCollision = false;
    PhysicsMaterial material;
    glm::vec3 inertiaScale{1.0f};
    /// Bodies sharing a nonzero group never collide (ScenePhysics::newCollisionGroup hands them out).
    std::uint32_t collisionGroup = 0;

    void onActivated() override;
    void onDeactivated() override;
    void onRemoved() override;

    /// The body in the scene's world; invalid until the object first becomes active.
    BodyId body() const { return body_; }
    ScenePhysics* physics() const { return physics_; }

    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Teleports body and object.
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat r);
    /// Kinematic bodies: reach this pose during the next step; others teleport.
    void movePosition(glm::vec3 p);
    void moveRotation(glm::quat r);

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 w);
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void addExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Setters change the field and the live body alike.
    void setDrag(float d);
    void setAngularDrag(float d);
    void setMass(float m);
    void setKinematic(bool kinematic);
    void setUseGravity(bool use);
    /// Gives every collider of the body this material (takes effect on the next step).
    void setMaterial(const PhysicsMaterial& m);

    // --- used by ScenePhysics ---
    /// Moves the body to the object if game code moved the object since the last step.
    void pushTransformIfMoved();
    /// Writes the body's pose to the object, placed in its parent's frame (`Transform::worldFrame`).
    void pullPose(const WorldFrame& parentFrame);

private:
    void rememberPose();

    ScenePhysics* physics_ = nullptr;
    BodyId body_;
    glm::vec3 syncedLocalPosition_{0};
    glm::quat syncedLocalRotation_{1, 0, 0, 0};
    const GameObject* syncedParent_ = nullptr;
    glm::vec3 pendingVelocity_{0};
    glm::vec3 pendingAngularVelocity_{0};
};

}  // namespace gb
