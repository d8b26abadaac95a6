/*
 * Runs once, at creation: it needs a valid body on its own object and physics in the scene, then
 * turns off the shield's contact with each listed piece that the collision groups do not already
 * cover.
 */
#include "game/weapons/ShieldIgnoreCollisions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/ScenePhysics.h"

namespace gb::game {

void ShieldIgnoreCollisions::onCreated() {
    const Body* own = gameObject().getComponent<Body>();
    ScenePhysics* physics = ScenePhysics::of(scene());
    if (!own || !physics || !own->body().valid()) {
        log().error(
            "ShieldIgnoreCollisions: the shield has no body yet; it would collide with its own robot");
        return;
    }
    for (const Body* piece : ignoreColliders) {
        if (!piece || !piece->body().valid()) continue;
        // Group 0 does not count as shared: two bodies both in 0 still need the pair turned off,
        // while 3 against 3 is skipped.
        if (own->collisionGroup != 0 && piece->collisionGroup == own->collisionGroup) continue;
        physics->ignoreCollision(*own, *piece);
    }
}

void ShieldIgnoreCollisions::remapReferences(const CloneMap& map) {
    for (Body*& piece : ignoreColliders) map.remap(piece);
}

}  // namespace gb::game
