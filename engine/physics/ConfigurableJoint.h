#pragma once

#include "engine/core/Component.h"
#include "engine/physics/JointSettings.h"
#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace gb {

class Body;
class ScenePhysics;

/// A joint from the Body on this object to `connectedBody` (or to the world when it is null): a ball
/// joint at the anchors, optional angular limits, and an angular drive toward `targetRotation`. The joint is
/// made at start, so the poses the scene was built with are its rest pose. The drive's goal relative to
/// the connected body is rest · inverse(targetRotation); see PhysicsWorld.h for units and the mapping.
class ConfigurableJoint : public ComponentOf<ConfigurableJoint> {
public:
    ConfigurableJoint() = default;
    /// Copies the fields, not the joint.
    ConfigurableJoint(const ConfigurableJoint& other);

    // --- fields, read when the joint is made ---
    Body* connectedBody = nullptr;
    /// The pivot in this body's frame.
    glm::vec3 anchor{0.0f};
    /// The pivot in the connected body's frame (world for a world joint), when not computed.
    glm::vec3 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    /// False lets the body move freely; only the angular drive and limits act.
    bool linearLocked = true;
    bool enableCollision = false;
    AngularLimits limits;
    AngularDrive drive;
    float breakForce = std::numeric_limits<float>::infinity();
    /// 0 = the world's count.
    int solverIterations = 0;

    void onFirstUpdate() override;
    void onActivated() override;
    void onDeactivated() override;
    void onRemoved() override;
    void remapReferences(const CloneMap& map) override;

    JointId joint() const { return joint_; }
    bool isBroken() const;

    glm::quat targetRotation() const { return targetRotation_; }
    void setTargetRotation(glm::quat q);
    glm::vec3 targetAngularVelocity() const { return targetAngularVelocity_; }
    void setTargetAngularVelocity(glm::vec3 w);
    /// Drive spring (negative values count as 0).
    float spring() const { return drive.spring; }
    void setSpring(float k);
    void setDamper(float c);
    void setDrive(const AngularDrive& d);
    void setBreakForce(float f);
    void setConnectedAnchor(glm::vec3 a);
    void setSolverIterations(int n);

    // --- used by ScenePhysics ---
    void onBroken();

private:
    void create();

    ScenePhysics* physics_ = nullptr;
    JointId joint_;
    glm::quat targetRotation_{1, 0, 0, 0};
    glm::vec3 targetAngularVelocity_{0.0f};
    bool broken_ = false;
};

}  // namespace gb
