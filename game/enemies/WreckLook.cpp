/*
 * Restyles a robot's shapes in place when its wreck is announced, and for a boss starts a separate
 * smoke object that follows the wreck. Scorch, tilt and squash come from a hash of the wreck's and
 * the shape's running numbers, so the same order of deaths gives the same looks. The changes build
 * on current values, so a second pass over one robot would darken and dent it further.
 */
#include "game/enemies/WreckLook.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/HitBurst.h"
#include "game/enemies/EnemyDress.h"
#include "game/enemies/WreckSmoke.h"
#include "game/flow/FightEvents.h"
#include "game/robot/RobotBody.h"

#include <algorithm>

namespace gb::game {
namespace {

/// A well-mixed 32-bit hash, turned into a number in −1 … 1.
float signedNoise(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // The low 24 bits give 0 to about 2 before the 1 is taken off.
    return static_cast<float>(x & 0xffffffU) / static_cast<float>(0x7fffffU) - 1.0f;
}

/// Whether a shape belongs to an effect (sparks, a blast, a muzzle flash) rather than to the robot's
/// paint: effects keep their own look and fade by themselves.
bool isEffect(const GameObject& object, const GameObject& frame) {
    // Looks from the shape up to the frame but not at the frame itself, so a burst there does not
    // exempt the whole frame.
    for (const GameObject* o = &object; o && o != &frame; o = o->parent())
        if (o->getComponent<HitBurst>()) return true;
    return false;
}

}  // namespace

void WreckLook::onCreated() {
    engine().values().get<FightEvents>().wreckLeft.subscribe(*this,
                                                             [this](GameObject& root) { makeWreck(root); });
}

void WreckLook::onRemoved() {
    engine().values().get<FightEvents>().wreckLeft.unsubscribe(*this);
}

void WreckLook::makeWreck(GameObject& robotRoot) {
    const auto* body = robotRoot.getComponent<RobotBody>();
    // Without a robot body there is neither restyling nor smoke.
    if (!body) return;
    const std::uint32_t wreck = ++wrecksMade_;
    std::uint32_t shape = 0;
    std::vector<ShapeRenderer*> meshes;
    for (const GameObject* frame : body->frames) {
        if (!frame) continue;
        meshes.clear();
        frame->getComponentsInChildren(meshes);
        for (ShapeRenderer* mesh : meshes) {
            // Skipped shapes take no number, so they do not shift the seeds of those after them.
            if (isEffect(mesh->gameObject(), *frame) || mesh->material.baseColour.a < 1.0f) continue;
            Material& m = mesh->material;
            const std::uint32_t seed = wreck * 7919U + (++shape) * 104729U;
            // Some shapes are scorched deeper than others, which reads as dark seams between the panels.
            const float scorch = colourFactor * (0.8f + 0.2f * signedNoise(seed));
            m.baseColour = glm::vec4(glm::vec3(m.baseColour) * scorch, m.baseColour.a);
            m.emissiveStrength *= glowFactor;
            m.roughness = std::min(1.0f, m.roughness + extraRoughness);
            m.metalness *= 0.6f;
            const glm::vec3 knock{signedNoise(seed + 1), signedNoise(seed + 2), signedNoise(seed + 3)};
            mesh->offsetRotation = mesh->offsetRotation * math::euler(knock * dentDegrees);
            // Wreck 1, shape 1 has seed 112648, which picks axis 2. The squash there leaves 86 to
            // 93 percent of the size at the default 0.14.
            const int axis = static_cast<int>((seed >> 3) % 3U);
            mesh->scale[axis] *= 1.0f - dentSquash * (0.5f + 0.5f * std::abs(signedNoise(seed + 4)));
        }
    }
    const auto* dress = robotRoot.getComponent<EnemyDress>();
    if (!dress || !dress->isBoss) return;
    const auto* health = robotRoot.getComponent<EnemyHealth>();
    // The root stands in when no wreck centre is set.
    GameObject* from = health && health->wreckCentre ? health->wreckCentre.get() : &robotRoot;
    GameObject& plume = scene().createObject("WreckSmoke");
    plume.transform().setPosition(from->transform().position());
    auto& smoke = plume.addComponent<WreckSmoke>();
    smoke.source = from;
    smoke.seconds = bossSmokeSeconds;
    smoke.addPuffs(10);
}

}  // namespace gb::game
