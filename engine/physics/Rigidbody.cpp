/*
 * Ties a game object to a body in the scene's physics world and keeps their poses in step. The
 * body is created the first time the component is enabled, kept while it is disabled and given
 * back on destruction; a non-null physics_ means that body_ can be used. Without a body, the pose
 * calls work on the transform and the velocity calls on the pending values, which onEnable hands
 * to the new body. pushTransformIfMoved carries outside moves into the world and pullPose brings
 * results back, with the synced fields telling the two apart.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/ScenePhysics.h"

namespace gb {

// The copy takes the source's current velocities as its pending ones, read from the live body if
// there is one. The physics pointer, body handle and synced pose are not taken over, so the two
// components do not drive the same body; onEnable makes one for the copy.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      colliders(other.colliders),
      mass(other.mass),
      isStatic(other.isStatic),
      isKinematic(other.isKinematic),
      isTrigger(other.isTrigger),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      continuousCollision(other.continuousCollision),
      material(other.material),
      inertiaScale(other.inertiaScale),
      collisionGroup(other.collisionGroup),
      pendingVelocity_(other.velocity()),
      pendingAngularVelocity_(other.angularVelocity()) {}

void Rigidbody::onEnable() {
    // A later enable finds the body still there: it is switched back on, and a move made while it
    // was off is pushed at once.
    if (physics_) {
        physics_->world().setBodyEnabled(body_, true);
        pushTransformIfMoved();
        return;
    }
    physics_ = ScenePhysics::of(scene());
    if (!physics_) {
        log().error("Rigidbody: the scene runs a physics world of another kind; the body is not simulated");
        return;
    }
    const Transform& t = gameObject().transform();
    BodySettings s;
    s.colliders = colliders;
    // Zero mass is kept for static bodies, so any other gets at least 1e-6, even when its mass
    // field is 0. Static also wins over kinematic on the next line.
    s.mass = isStatic ? 0.0f : std::max(mass, 1e-6f);
    s.kinematic = isKinematic && !isStatic;
    s.trigger = isTrigger;
    s.position = t.position();
    s.rotation = t.rotation();
    s.linearVelocity = pendingVelocity_;
    s.angularVelocity = pendingAngularVelocity_;
    s.drag = drag;
    s.angularDrag = angularDrag;
    s.useGravity = useGravity;
    s.continuousCollision = continuousCollision;
    s.material = material;
    s.inertiaScale = inertiaScale;
    s.collisionGroup = collisionGroup;
    s.userPointer = this;
    s.tag = gameObject().tag();
    body_ = physics_->world().createBody(s);
    rememberPose();
    physics_->add(*this);
}

void Rigidbody::onDisable() {
    if (physics_) physics_->world().setBodyEnabled(body_, false);
}

void Rigidbody::onDestroy() {
    if (!physics_) return;
    // These calls need physics_ and body_, so both are cleared last; later calls then take the
    // path without a body.
    physics_->remove(*this);
    physics_->world().destroyBody(body_);
    physics_ = nullptr;
    body_ = BodyId{};
}

// Records the local pose and parent, not the world pose, so an object merely carried along by its
// parent does not count as moved.
void Rigidbody::rememberPose() {
    const Transform& t = gameObject().transform();
    syncedLocalPosition_ = t.localPosition();
    syncedLocalRotation_ = t.localRotation();
    syncedParent_ = gameObject().parent();
}

void Rigidbody::pushTransformIfMoved() {
    if (!physics_) return;
    const Transform& t = gameObject().transform();
    // A new parent counts as a move even with equal local values, since the world pose may differ.
    if (t.localPosition() == syncedLocalPosition_ && t.localRotation() == syncedLocalRotation_ &&
        gameObject().parent() == syncedParent_)
        return;
    PhysicsWorld& w = physics_->world();
    if (w.isKinematic(body_)) {
        w.movePosition(body_, t.position());
        w.moveRotation(body_, t.rotation());
    } else {
        w.setPose(body_, t.position(), t.rotation());
    }
    rememberPose();
}

void Rigidbody::pullPose() {
    if (!physics_) return;
    const PhysicsWorld& w = physics_->world();
    gameObject().transform().setPositionAndRotation(w.position(body_), w.rotation(body_));
    // Without this the pose just written would look like a move by game code and be pushed back at
    // the next check.
    rememberPose();
}

glm::vec3 Rigidbody::position() const {
    return physics_ ? physics_->world().position(body_) : gameObject().transform().position();
}

glm::quat Rigidbody::rotation() const {
    return physics_ ? physics_->world().rotation(body_) : gameObject().transform().rotation();
}

void Rigidbody::setPosition(glm::vec3 p) {
    gameObject().transform().setPosition(p);
    if (!physics_) return;
    physics_->world().setPosition(body_, p);
    rememberPose();
}

void Rigidbody::setRotation(glm::quat r) {
    gameObject().transform().setRotation(r);
    if (!physics_) return;
    physics_->world().setRotation(body_, r);
    rememberPose();
}

// Only a kinematic body takes the move path, which leaves the transform alone until pullPose
// writes it; otherwise this is a plain setPosition.
void Rigidbody::movePosition(glm::vec3 p) {
    if (!physics_) return setPosition(p);
    if (!physics_->world().isKinematic(body_)) return setPosition(p);
    physics_->world().movePosition(body_, p);
}

void Rigidbody::moveRotation(glm::quat r) {
    if (!physics_) return setRotation(r);
    if (!physics_->world().isKinematic(body_)) return setRotation(r);
    physics_->world().moveRotation(body_, r);
}

glm::vec3 Rigidbody::velocity() const {
    return physics_ ? physics_->world().linearVelocity(body_) : pendingVelocity_;
}

// Without a body the value waits in pendingVelocity_, which velocity() reports meanwhile.
void Rigidbody::setVelocity(glm::vec3 v) {
    if (physics_)
        physics_->world().setLinearVelocity(body_, v);
    else
        pendingVelocity_ = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return physics_ ? physics_->world().angularVelocity(body_) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
    if (physics_)
        physics_->world().setAngularVelocity(body_, w);
    else
        pendingAngularVelocity_ = w;
}

// Forces are not stored as velocities are: a call made while there is no body has no effect.
void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    if (physics_) physics_->world().addForce(body_, force, mode);
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
    if (physics_) physics_->world().addTorque(body_, torque, mode);
}

void Rigidbody::addExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (physics_) physics_->world().addExplosionForce(body_, force, center, radius, upwardsModifier, mode);
}

// The field is updated along with the live body because onEnable and the copy constructor read the
// fields; the setters below follow the same pattern.
void Rigidbody::setDrag(float d) {
    drag = d;
    if (physics_) physics_->world().setDrag(body_, d);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag = d;
    if (physics_) physics_->world().setAngularDrag(body_, d);
}

void Rigidbody::setMass(float m) {
    mass = m;
    if (physics_) physics_->world().setMass(body_, m);
}

void Rigidbody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (physics_) physics_->world().setKinematic(body_, kinematic);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity = use;
    if (physics_) physics_->world().setUseGravity(body_, use);
}

void Rigidbody::setMaterial(const PhysicsMaterial& m) {
    material = m;
    if (physics_) physics_->world().setMaterial(body_, m);
}

}  // namespace gb
