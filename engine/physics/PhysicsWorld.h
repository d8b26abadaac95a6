#pragma once

#include "engine/physics/BodySettings.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/JointSettings.h"
#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

class btDiscreteDynamicsWorld;

namespace gb {

/// Settings of a new world.
struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Solver iterations per step for contacts and joints (joints may ask for more).
    int solverIterations = 10;
};

/// One scene's rigid-body simulation on Bullet, behind small handles.
///
/// Units: metres, kilograms, seconds, radians for angular velocities and rotation errors, degrees only for
/// joint limits. Forces in N, torques and maximum drive forces in N·m, springs in N·m/rad, dampers in
/// N·m·s/rad, break forces in N, drag in 1/s. Y is up; Bullet itself has no preferred axis.
///
/// Bodies: the body's origin is its centre of mass; colliders sit at offsets from it. Bodies never sleep
/// unless asked. Linear drag follows v ← v / (1 + drag·dt) per step: Bullet's damping is set to
/// 1 − (1/(1 + drag·dt))^(1/dt), which matches it per step, and since Bullet damps before it adds the
/// step's forces, the forces and gravity of a dragged body are scaled by 1/(1 + drag·dt) so that its
/// terminal speed matches as well. Angular drag does the same for rotation.
///
/// Joints: one constraint (DrivenJoint) of a ball joint's three rows, which hold the two anchors together,
/// and an angular drive's three rows, which pull the body toward
///     goal = rest · inverse(targetRotation),
/// a rotation relative to the connected body's frame (the world's for world joints), where rest is the
/// relative rotation when the joint was made. targetRotation = identity holds the rest pose; a body meant
/// to copy a bone's local rotation L from a start rotation S takes targetRotation = inverse(L) · S. The
/// drive is an implicit spring-damper per axis: for a step h, spring k and damper c it uses
/// ERP = h·k/(c + h·k) and CFM = m_eff/(h·(c + h·k)), so a settled drive holds a torque of exactly k·error;
/// where that CFM would exceed 0.5 the explicit impulse h·(k·e + c·(w_target − w)) is used instead.
/// A joint breaks when the force its ball rows carry (from btJointFeedback, in any direction) exceeds its
/// break force; the whole joint then stops acting and the bodies collide again.
///
/// Contacts: after each step the dispatcher's manifolds (the swept contacts of continuous collision are
/// among them) are scanned into a sorted set of touching pairs; pairs new to the set give enter events, pairs
/// gone from it exit events. The impact speed comes from the velocities cached before the step. Destroying or
/// disabling a body drops its pairs without exit events.
///
/// Determinism: the same calls in the same order give bit-identical results in a fresh world (on the same
/// build and machine flags). Build a new world rather than resetting an old one.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances by `dt` seconds; afterwards events() and brokenJoints() tell what this step found.
    void step(float dt);
    /// Contact and trigger events of the last step, sorted by pair.
    const std::vector<ContactEvent>& events() const;
    /// Joints that broke during the last step.
    const std::vector<JointId>& brokenJoints() const;
    std::uint64_t stepCount() const;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 gravity);
    int solverIterations() const;
    void setSolverIterations(int iterations);

    // --- bodies ---
    BodyId createBody(const BodySettings& settings);
    /// Removes a body and every joint attached to it; false for a stale id.
    bool destroyBody(BodyId id);
    bool isValid(BodyId id) const;
    std::size_t bodyCount() const;
    /// Takes a body out of the simulation (no motion, no contacts) or puts it back.
    void setBodyEnabled(BodyId id, bool enabled);
    bool bodyEnabled(BodyId id) const;

    glm::vec3 position(BodyId id) const;
    glm::quat rotation(BodyId id) const;
    /// Teleports (velocity is kept).
    void setPosition(BodyId id, glm::vec3 position);
    void setRotation(BodyId id, glm::quat rotation);
    void setPose(BodyId id, glm::vec3 position, glm::quat rotation);
    /// Kinematic bodies: reach this pose by the end of the next step, pushing what is in the way.
    /// Other bodies are teleported.
    void movePosition(BodyId id, glm::vec3 position);
    void moveRotation(BodyId id, glm::quat rotation);

    glm::vec3 linearVelocity(BodyId id) const;
    glm::vec3 angularVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, glm::vec3 v);
    void setAngularVelocity(BodyId id, glm::vec3 w);
    /// Pushes at the centre of mass.
    void addForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point (adds the torque of the lever arm).
    void addForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    /// A push away from `center` (lowered by `upwardsModifier` for the direction, which lifts the body),
    /// falling off linearly from `force` at the centre to 0 at `radius` from the body's centre of mass;
    /// nothing beyond the radius. Radius 0 applies the full force at any distance.
    void addExplosionForce(BodyId id, float force, glm::vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    float mass(BodyId id) const;
    void setMass(BodyId id, float mass);
    bool isKinematic(BodyId id) const;
    void setKinematic(BodyId id, bool kinematic);
    bool isStatic(BodyId id) const;
    bool isTrigger(BodyId id) const;
    float drag(BodyId id) const;
    void setDrag(BodyId id, float drag);
    float angularDrag(BodyId id) const;
    void setAngularDrag(BodyId id, float drag);
    bool usesGravity(BodyId id) const;
    void setUseGravity(BodyId id, bool use);
    void setContinuousCollision(BodyId id, bool on);
    PhysicsMaterial material(BodyId id) const;
    /// Takes effect on the next step, also for contacts already touching.
    void setMaterial(BodyId id, PhysicsMaterial material);
    void setFriction(BodyId id, float friction);

    void* userPointer(BodyId id) const;
    void setUserPointer(BodyId id, void* pointer);
    /// The body's tag; empty for a stale id.
    const std::string& tag(BodyId id) const;
    void setTag(BodyId id, std::string tag);

    /// Makes two bodies pass through each other (or collide again).
    void ignoreCollision(BodyId a, BodyId b, bool ignore = true);
    bool collisionIgnored(BodyId a, BodyId b) const;
    /// Every enabled body whose colliders touch or overlap the sphere, in id order.
    std::vector<BodyId> overlapSphere(glm::vec3 center, float radius, bool includeTriggers = true) const;

    // --- joints ---
    /// A joint as the settings say; an invalid id when `body` is stale or not dynamic.
    JointId createJoint(const JointSettings& settings);
    bool destroyJoint(JointId id);
    bool isValid(JointId id) const;
    /// The joint's body and connected body (invalid for the world).
    BodyId jointBody(JointId id) const;
    BodyId jointConnectedBody(JointId id) const;
    void setTargetRotation(JointId id, glm::quat target);
    glm::quat targetRotation(JointId id) const;
    void setTargetAngularVelocity(JointId id, glm::vec3 w);
    glm::vec3 targetAngularVelocity(JointId id) const;
    void setDrive(JointId id, const AngularDrive& drive);
    AngularDrive drive(JointId id) const;
    void setSpring(JointId id, float spring);
    void setDamper(JointId id, float damper);
    void setLimits(JointId id, const AngularLimits& limits);
    /// Moves the pivot on the connected side (connected body's frame, or world for a world joint).
    void setConnectedAnchor(JointId id, glm::vec3 anchor);
    glm::vec3 connectedAnchor(JointId id) const;
    void setAnchor(JointId id, glm::vec3 anchor);
    glm::vec3 anchor(JointId id) const;
    void setBreakForce(JointId id, float force);
    float breakForce(JointId id) const;
    /// Force (N) the ball joint carried in the last step; measured for joints that can break or were made
    /// with JointSettings::measureForce, 0 for the others.
    float jointForce(JointId id) const;
    bool isBroken(JointId id) const;
    /// A disabled joint neither holds nor drives; a broken joint stays off whatever this says.
    void setJointEnabled(JointId id, bool enabled);
    bool jointEnabled(JointId id) const;
    /// Solver iterations for the joint's rows (Bullet's setOverrideNumSolverIterations); 0 = world's.
    void setSolverIterations(JointId id, int iterations);

    /// The Bullet world underneath, for debug drawing and tools; changing it behind the layer's back is
    /// not supported.
    btDiscreteDynamicsWorld& bulletWorld();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gb
