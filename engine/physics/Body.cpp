/*
 * Ties a scene object's transform to a body in the scene's physics world. The body is made on the
 * first activation, only disabled on deactivation, and destroyed on removal. Poses travel both
 * ways: pushTransformIfMoved carries changes made by game code to the body, and pullPose writes
 * the simulated pose back. Both rely on the pose stored by rememberPose to tell a game's move from
 * the component's own writes. While physics_ is null, poses come from the transform and velocities
 * from the pending fields.
 */
#include "engine/physics/Body.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/ScenePhysics.h"

namespace gb {

// physics_ and body_ are left at their defaults, so the copy never shares the original's body.
// Velocities are read through the getters, so a copy of a moving body starts with its current
// speed, not the one it was created with.
Body::Body(const Body& other)
    : ComponentOf<Body>(other),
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

void Body::onActivated() {
    // A body from an earlier activation is reused with its state; only a move made while the
    // object was inactive has to be caught up.
    if (physics_) {
        physics_->world().setBodyEnabled(body_, true);
        pushTransformIfMoved();
        return;
    }
    physics_ = ScenePhysics::of(scene());
    // physics_ stays null after this, so the other methods keep working on the transform and the
    // fields alone.
    if (!physics_) {
        log().error("Body: the scene runs a physics world of another kind; the body is not simulated");
        return;
    }
    const Transform& t = gameObject().transform();
    BodySettings s;
    s.colliders = colliders;
    // Zero is passed for static bodies only: a mass of 0 or less on any other body is raised to
    // 0.000001.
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
    // Without this the first pushTransformIfMoved would compare against the initial zero pose and
    // take the object as moved.
    rememberPose();
    physics_->add(*this);
}

void Body::onDeactivated() {
    if (physics_) physics_->world().setBodyEnabled(body_, false);
}

// The component leaves ScenePhysics while its body still exists. Clearing physics_ and body_
// afterwards keeps later calls from using the destroyed body.
void Body::onRemoved() {
    if (!physics_) return;
    physics_->remove(*this);
    physics_->world().destroyBody(body_);
    physics_ = nullptr;
    body_ = BodyId{};
}

void Body::rememberPose() {
    const Transform& t = gameObject().transform();
    syncedLocalPosition_ = t.localPosition();
    syncedLocalRotation_ = t.localRotation();
    syncedParent_ = gameObject().parent();
}

void Body::pushTransformIfMoved() {
    if (!physics_) return;
    const Transform& t = gameObject().transform();
    // The exact comparison works because rememberPose copied these very values. They are local, so
    // a moved parent alone does not count as a move here, but a change of parent does.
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

void Body::pullPose(const WorldFrame& parentFrame) {
    if (!physics_) return;
    const PhysicsWorld& w = physics_->world();
    gameObject().transform().setPositionAndRotation(w.position(body_), w.rotation(body_), parentFrame);
    // Marks the pose just written as known, or the next pushTransformIfMoved would send it back as
    // a move by the game.
    rememberPose();
}

glm::vec3 Body::position() const {
    return physics_ ? physics_->world().position(body_) : gameObject().transform().position();
}

glm::quat Body::rotation() const {
    return physics_ ? physics_->world().rotation(body_) : gameObject().transform().rotation();
}

// Writes the object first, then the body, then remembers the pose, so the next
// pushTransformIfMoved finds nothing to do.
void Body::setPosition(glm::vec3 p) {
    gameObject().transform().setPosition(p);
    if (!physics_) return;
    physics_->world().setPosition(body_, p);
    rememberPose();
}

void Body::setRotation(glm::quat r) {
    gameObject().transform().setRotation(r);
    if (!physics_) return;
    physics_->world().setRotation(body_, r);
    rememberPose();
}

void Body::movePosition(glm::vec3 p) {
    if (!physics_) return setPosition(p);
    if (!physics_->world().isKinematic(body_)) return setPosition(p);
    // The object's transform is left alone here; it follows when pullPose runs.
    physics_->world().movePosition(body_, p);
}

void Body::moveRotation(glm::quat r) {
    if (!physics_) return setRotation(r);
    if (!physics_->world().isKinematic(body_)) return setRotation(r);
    physics_->world().moveRotation(body_, r);
}

glm::vec3 Body::velocity() const {
    return physics_ ? physics_->world().linearVelocity(body_) : pendingVelocity_;
}

// Before the body exists the value is kept and handed over by onActivated.
void Body::setVelocity(glm::vec3 v) {
    if (physics_)
        physics_->world().setLinearVelocity(body_, v);
    else
        pendingVelocity_ = v;
}

glm::vec3 Body::angularVelocity() const {
    return physics_ ? physics_->world().angularVelocity(body_) : pendingAngularVelocity_;
}

void Body::setAngularVelocity(glm::vec3 w) {
    if (physics_)
        physics_->world().setAngularVelocity(body_, w);
    else
        pendingAngularVelocity_ = w;
}

void Body::addForce(glm::vec3 force, ForceMode mode) {
    // Unlike a velocity, a force given before the body exists is dropped, not saved. The same goes
    // for torques and explosions.
    if (physics_) physics_->world().addForce(body_, force, mode);
}

void Body::addTorque(glm::vec3 torque, ForceMode mode) {
    if (physics_) physics_->world().addTorque(body_, torque, mode);
}

void Body::addExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier,
                             ForceMode mode) {
    if (physics_) physics_->world().addExplosionForce(body_, force, center, radius, upwardsModifier, mode);
}

// The field is stored even without a body, so a later activation or a copy picks it up; the
// setters below work the same way.
void Body::setDrag(float d) {
    drag = d;
    if (physics_) physics_->world().setDrag(body_, d);
}

void Body::setAngularDrag(float d) {
    angularDrag = d;
    if (physics_) physics_->world().setAngularDrag(body_, d);
}

void Body::setMass(float m) {
    mass = m;
    if (physics_) physics_->world().setMass(body_, m);
}

void Body::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (physics_) physics_->world().setKinematic(body_, kinematic);
}

void Body::setUseGravity(bool use) {
    useGravity = use;
    if (physics_) physics_->world().setUseGravity(body_, use);
}

void Body::setMaterial(const PhysicsMaterial& m) {
    material = m;
    if (physics_) physics_->world().setMaterial(body_, m);
}

}  // namespace gb
