/*
 * Plays a timed grow-and-fade on the shapes of its object, with an optional blast at the start.
 * onCreated records each shape's look, and apply() scales from that record, not from the current
 * values, so repeated plays do not compound.
 */
#include "game/combat/HitBurst.h"

#include "engine/core/Engine.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/Body.h"
#include "engine/physics/ScenePhysics.h"

#include <algorithm>

namespace gb::game {

void HitBurst::onCreated() {
    looks_.clear();
    for (ShapeRenderer* mesh : gameObject().getComponents<ShapeRenderer>())
        looks_.push_back({mesh->scale, mesh->material.baseColour.a, mesh->material.emissiveStrength});
}

void HitBurst::onActivated() {
    age_ = 0;
    apply(0);
    if (pushForce <= 0) return;
    const GameObject* within = pushOnlyUnder.get();
    // A target never set means the blast pushes everything in range; one that was set and is now
    // gone must not fall back to that.
    if (pushOnlyUnder.wasSet() && !within) return;
    if (ScenePhysics* physics = ScenePhysics::of(scene()))
        physics->explode(gameObject().transform().position(), pushForce, pushRadius, pushUpwards,
                         ForceMode::Impulse, within);
}

void HitBurst::onFrame() {
    age_ += time().deltaTime();
    const float t = lifetime > 0 ? std::min(age_ / lifetime, 1.0f) : 1.0f;
    apply(t);
    if (t < 1.0f) return;
    // Looping only rewinds the age; the blast belongs to onActivated and is not repeated.
    if (loop)
        age_ = 0;
    else if (hideAtEnd)
        gameObject().setActive(false);
}

void HitBurst::remapReferences(const CloneMap& map) {
    map.remap(pushOnlyUnder);
}

void HitBurst::apply(float t) {
    // Fast out, slow settle: most of the growth happens in the first third.
    const float grow = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    // Halfway through, grow is 0.875, so the default scale is 0.4 + 1.2 × 0.875 = 1.45, while fade
    // is still 0.75.
    const float scale = startScale + (endScale - startScale) * grow;
    const float fade = 1.0f - t * t;
    const auto meshes = gameObject().getComponents<ShapeRenderer>();
    for (std::size_t i = 0; i < meshes.size() && i < looks_.size(); ++i) {
        meshes[i]->scale = looks_[i].scale * scale;
        meshes[i]->material.baseColour.a = looks_[i].alpha * fade;
        meshes[i]->material.emissiveStrength = looks_[i].emissiveStrength * fade;
    }
}

}  // namespace gb::game
