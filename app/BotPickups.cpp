/*
 * Steers the bot to a pickup when health or charge is low, overriding the stick and attack set
 * earlier in the frame. The goal is chosen only on frames when the bot looks, and kept in between,
 * while the direction to it is worked out anew each frame.
 */
#include "app/BotPickups.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/Pickup.h"
#include "game/combat/PlayerHealth.h"

#include <glm/geometric.hpp>

namespace gb::app {

// When both are low, either kind qualifies and the nearest wins. With full health 100 and a share
// of 0.45, health 44 counts as low and 46 does not.
game::Pickup* BotPickups::choose(const BotContext& context) const {
    const auto* hp = findInScene<game::PlayerHealth>(context.scene);
    if (!hp || hp->fullHealth() <= 0 || hp->maxEnergy <= 0) return nullptr;
    const bool lowHealth = hp->health < hp->fullHealth() * lowShare;
    const bool lowCharge = hp->energy < hp->maxEnergy * lowShare;
    if (!lowHealth && !lowCharge) return nullptr;
    game::Pickup* best = nullptr;
    float nearest = 1e9f;
    for (GameObject* object : context.scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        auto* pickup = object->getComponent<game::Pickup>();
        if (!pickup || !pickup->isEnabled() || pickup->isTaken()) continue;
        const bool wanted = (lowHealth && object->compareTag(game::tags::kHealthBoost)) ||
                            (lowCharge && object->compareTag(game::tags::kEnergyBoost));
        if (!wanted) continue;
        glm::vec3 to = object->transform().position() - context.me;
        // Height is ignored, so distance is measured along the ground.
        to.y = 0;
        if (const float d = glm::length(to); d < nearest) {
            nearest = d;
            best = pickup;
        }
    }
    return best;
}

void BotPickups::update(BotContext& context) {
    if (context.looked) goal_ = choose(context);
    const game::Pickup* goal = goal_.get();
    // The goal may be taken between two looks, so this is checked every frame.
    if (!goal || goal->isTaken()) return;
    const GameObject* camera = context.scene.find("Main Camera");
    if (!camera) return;
    glm::vec3 to = goal->gameObject().transform().position() - context.me;
    to.y = 0;
    glm::vec3 forward = camera->transform().forward();
    forward.y = 0;
    // A camera looking straight up or down has no ground direction, and normalising zero would
    // give NaN.
    if (glm::dot(forward, forward) < 1e-6f) forward = math::kForward;
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(math::kUp, forward);
    // The stick is relative to the camera: x is the share to its right, y the share ahead.
    const glm::vec2 dir{glm::dot(to, right), glm::dot(to, forward)};
    if (glm::length(dir) < 1e-4f) return;
    // A person low on health runs for it rather than trading blows on the way.
    context.stick = glm::normalize(dir);
    context.attack = false;
}

}  // namespace gb::app
