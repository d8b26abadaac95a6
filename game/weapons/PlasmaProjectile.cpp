#include "game/weapons/PlasmaProjectile.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"
#include "game/weapons/PlasmaLauncher.h"

#include <algorithm>
#include <cmath>

namespace gb::game {
namespace {

/// Rotations this close (|dot| above it) count as the same; the arccos below is unreliable beyond.
constexpr float kSameRotation = 0.999999f;
/// An aim point nearer than this (m) gives no direction to turn to.
constexpr float kLeastAimDistance = 1e-4f;

}  // namespace

float PlasmaProjectile::angleBetween(glm::quat a, glm::quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    if (d > kSameRotation) return 0.0f;
    return 2.0f * std::acos(d) * 57.29578f;
}

glm::quat PlasmaProjectile::turnToward(glm::quat current, glm::quat goal, float maxDegrees) {
    const float angle = angleBetween(current, goal);
    if (angle == 0.0f) return goal;
    return glm::normalize(glm::slerp(current, goal, std::min(1.0f, std::max(0.0f, maxDegrees) / angle)));
}

void PlasmaProjectile::onCreated() {
    body_ = gameObject().getComponent<Body>();
}

void PlasmaProjectile::launch(glm::vec3 position, glm::quat rotation) {
    flown_ = 0;
    // The body follows the moved object on the next step, or is made there when the shot first shows.
    gameObject().transform().setPositionAndRotation(position, rotation);
    if (body_) {
        body_->setVelocity(rotation * math::kForward * speed);
        body_->setAngularVelocity(glm::vec3(0));
    }
    gameObject().setActive(true);
}

void PlasmaProjectile::onPhysicsStep() {
    flown_ += time().fixedDeltaTime();
    if (flown_ > lifetimeSeconds) {
        // Flew past everything (out over the wall, or into a gap): it must not fly on for the whole fight.
        gameObject().setActive(false);
        return;
    }
    const Transform& t = gameObject().transform();
    const glm::quat current = t.rotation();
    if (body_) {
        body_->setVelocity(current * math::kForward * speed);
        body_->setAngularVelocity(glm::vec3(0));
    }
    if (!launcher) return;
    const glm::vec3 toAim = launcher->targetPosition - t.position();
    // At the aim point itself there is nowhere to look: fly on as it faces.
    if (glm::dot(toAim, toAim) < kLeastAimDistance * kLeastAimDistance) return;
    const glm::quat turned = turnToward(current, math::lookRotation(toAim), turnDegreesPerStep);
    if (body_)
        body_->moveRotation(turned);
    else
        gameObject().transform().setRotation(turned);
}

void PlasmaProjectile::onCollisionEnter(const Collision& collision) {
    if (const GameObject* robot = owner.get();
        robot && collision.other && (collision.other == robot || collision.other->isDescendantOf(*robot)))
        return;
    if (launcher) launcher->hit(collision.point);
    gameObject().setActive(false);
}

void PlasmaProjectile::remapReferences(const CloneMap& map) {
    map.remap(launcher);
    map.remap(owner);
}

}  // namespace gb::game
