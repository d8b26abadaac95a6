/*
 * Pushes a body once along its object's forward axis, and switches the object off at first contact
 * or when its lifetime runs out. The object is not destroyed, so launch can be used on it again
 * and restarts the clock.
 */
#include "game/weapons/Bullet.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"

#include <glm/geometric.hpp>

namespace gb::game {

void Bullet::onCreated() {
    if (!body) body = gameObject().getComponent<Body>();
}

void Bullet::launch() {
    launchedAt_ = time().time();
    if (!body) return;
    // Speed left from an earlier flight would otherwise add to the new impulse.
    body->setVelocity(glm::vec3(0));
    body->setAngularVelocity(glm::vec3(0));
    const glm::vec3 forward = gameObject().transform().forward();
    const float length = glm::length(forward);
    // Guards the division below.
    if (length <= 0.00001f) return;
    body->addForce(forward / length * force, ForceMode::Impulse);
}

void Bullet::onPhysicsStep() {
    if (time().time() - launchedAt_ >= static_cast<double>(lifetime)) retire();
}

void Bullet::onCollisionEnter(const Collision&) {
    // Whatever it met has heard the contact with its tag; the bullet's own part ends here.
    retire();
}

void Bullet::retire() {
    gameObject().setActive(false);
}

bool Bullet::inFlight() const {
    return gameObject().activeInHierarchy();
}

void Bullet::remapReferences(const CloneMap& map) {
    map.remap(body);
}

}  // namespace gb::game
