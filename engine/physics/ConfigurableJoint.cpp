/*
 * Holds a joint's settings on a game object and hands them to the physics world, where the joint
 * itself lives. The first update gathers the fields into a JointSettings and creates the joint;
 * from then on each setter stores its value here and forwards it to the world. While physics_ is
 * null the setters only store, so values given early reach the joint at creation. Activation and
 * deactivation switch the joint on and off, and removal destroys it.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Body.h"
#include "engine/physics/ScenePhysics.h"

namespace gb {

// physics_, joint_ and broken_ keep their defaults, so the copy starts unbroken and makes a joint
// of its own in create(). connectedBody still names the source's body until remapReferences runs.
ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& other)
    : ComponentOf<ConfigurableJoint>(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      connectedAnchor(other.connectedAnchor),
      autoConfigureConnectedAnchor(other.autoConfigureConnectedAnchor),
      linearLocked(other.linearLocked),
      enableCollision(other.enableCollision),
      limits(other.limits),
      drive(other.drive),
      breakForce(other.breakForce),
      solverIterations(other.solverIterations),
      targetRotation_(other.targetRotation_),
      targetAngularVelocity_(other.targetAngularVelocity_) {}

void ConfigurableJoint::remapReferences(const CloneMap& map) {
    map.remap(connectedBody);
}

void ConfigurableJoint::onFirstUpdate() {
    create();
}

void ConfigurableJoint::create() {
    // A joint already made is kept, so a second call changes nothing.
    if (physics_) return;
    Body* own = gameObject().getComponent<Body>();
    if (!own || !own->physics()) {
        log().errorf("ConfigurableJoint on {} has no simulated Body beside it", gameObject().name());
        return;
    }
    if (connectedBody && !connectedBody->physics()) {
        log().errorf("ConfigurableJoint on {}: the connected body is not simulated", gameObject().name());
        return;
    }
    physics_ = own->physics();
    JointSettings s;
    s.body = own->body();
    // A default BodyId stands for the world, which is how a null connectedBody is passed on.
    s.connected = connectedBody ? connectedBody->body() : BodyId{};
    s.anchor = anchor;
    s.connectedAnchor = connectedAnchor;
    s.autoConnectedAnchor = autoConfigureConnectedAnchor;
    s.linearLocked = linearLocked;
    s.collideConnected = enableCollision;
    s.limits = limits;
    s.drive = drive;
    s.targetRotation = targetRotation_;
    s.targetAngularVelocity = targetAngularVelocity_;
    s.breakForce = breakForce;
    s.solverIterations = solverIterations;
    joint_ = physics_->world().createJoint(s);
    if (!joint_.valid()) {
        log().errorf("ConfigurableJoint on {}: a static body cannot hang on a joint", gameObject().name());
        return;
    }
    // Reads the computed pivot back, so that the public field shows the anchor in use rather than
    // the value it had before.
    if (autoConfigureConnectedAnchor) connectedAnchor = physics_->world().connectedAnchor(joint_);
    physics_->add(*this);
}

void ConfigurableJoint::onActivated() {
    if (physics_) physics_->world().setJointEnabled(joint_, true);
}

void ConfigurableJoint::onDeactivated() {
    if (physics_) physics_->world().setJointEnabled(joint_, false);
}

void ConfigurableJoint::onRemoved() {
    if (!physics_) return;
    // Unregisters first, while joint_ still names an existing joint.
    physics_->remove(*this);
    physics_->world().destroyJoint(joint_);
    physics_ = nullptr;
}

bool ConfigurableJoint::isBroken() const {
    return broken_;
}

void ConfigurableJoint::onBroken() {
    broken_ = true;
}

void ConfigurableJoint::setTargetRotation(glm::quat q) {
    targetRotation_ = q;
    if (physics_) physics_->world().setTargetRotation(joint_, q);
}

void ConfigurableJoint::setTargetAngularVelocity(glm::vec3 w) {
    targetAngularVelocity_ = w;
    if (physics_) physics_->world().setTargetAngularVelocity(joint_, w);
}

void ConfigurableJoint::setSpring(float k) {
    drive.spring = std::max(0.0f, k);
    if (physics_) physics_->world().setSpring(joint_, k);
}

void ConfigurableJoint::setDamper(float c) {
    drive.damper = std::max(0.0f, c);
    if (physics_) physics_->world().setDamper(joint_, c);
}

void ConfigurableJoint::setDrive(const AngularDrive& d) {
    drive = d;
    drive.spring = std::max(0.0f, d.spring);
    drive.damper = std::max(0.0f, d.damper);
    if (physics_) physics_->world().setDrive(joint_, d);
}

void ConfigurableJoint::setBreakForce(float f) {
    breakForce = f;
    if (physics_) physics_->world().setBreakForce(joint_, f);
}

void ConfigurableJoint::setConnectedAnchor(glm::vec3 a) {
    connectedAnchor = a;
    // An anchor given by hand turns the automatic one off; otherwise create() would replace it
    // with the computed pivot.
    autoConfigureConnectedAnchor = false;
    if (physics_) physics_->world().setConnectedAnchor(joint_, a);
}

void ConfigurableJoint::setSolverIterations(int n) {
    solverIterations = n;
    if (physics_) physics_->world().setSolverIterations(joint_, n);
}

}  // namespace gb
