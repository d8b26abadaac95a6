#include "app/BotShield.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Screen.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"

#include <glm/geometric.hpp>

#include <string_view>

namespace gb::app {
namespace {

/// Its own finger, apart from the camera drag's.
constexpr std::int64_t kFinger = 79;
/// An enemy this much beyond its reach is already close enough to be feared.
constexpr float kReachMargin = 0.4f;
/// Enemy shots nearer than this and flying at the robot are about to land (m).
constexpr float kShotRange = 12.0f;
/// How closely a shot's flight must point at the robot (cosine of the angle).
constexpr float kShotAim = 0.92f;
/// An enemy gun this near, firing and pointing this closely at the robot (cosine) is about to hit it.
constexpr float kGunRange = 12.0f;
constexpr float kGunAim = 0.985f;

bool isEnemyShot(std::string_view tag) {
    return tag == game::tags::kShotgunBullet ||
           tag.substr(0, game::tags::kEnemyBulletPrefix.size()) == game::tags::kEnemyBulletPrefix;
}

bool swingingInReach(const game::Enemy& enemy, glm::vec3 me) {
    if (!enemy.introFinished || !enemy.pelvisTransform || !enemy.bodyAnimator) return false;
    if (enemy.health && enemy.health->isDestroyed) return false;
    const float distance = glm::length(enemy.pelvisTransform->transform().position() - me);
    return distance <= enemy.distanceToPunch * enemy.reachScale + kReachMargin &&
           enemy.bodyAnimator->getBool("Punch");
}

bool gunAimedAtMe(const game::Enemy& enemy, glm::vec3 me) {
    if (!enemy.weapon || enemy.isWeaponPause || !enemy.introFinished || !enemy.pelvisTransform ||
        !enemy.bodyAnimator)
        return false;
    if (enemy.health && enemy.health->isDestroyed) return false;
    glm::vec3 to = me - enemy.pelvisTransform->transform().position();
    glm::vec3 facing = enemy.pelvisTransform->transform().forward();
    to.y = 0;
    facing.y = 0;
    const float distance = glm::length(to);
    const float length = glm::length(facing);
    return distance < kGunRange && length > 1e-4f && glm::dot(facing, to) > kGunAim * length * distance &&
           enemy.bodyAnimator->getBool("Punch");
}

bool flyingAtMe(const Body& shot, glm::vec3 me) {
    const glm::vec3 to = me - shot.position();
    const float distance = glm::length(to);
    const glm::vec3 v = shot.velocity();
    const float speed = glm::length(v);
    return distance < kShotRange && speed > 1.0f && glm::dot(v, to) > kShotAim * speed * distance;
}

}  // namespace

bool BotShield::hitComing(const BotContext& context) {
    for (GameObject* object : context.scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (const auto* enemy = object->getComponent<game::Enemy>()) {
            if (swingingInReach(*enemy, context.me) || gunAimedAtMe(*enemy, context.me)) return true;
        } else if (isEnemyShot(object->tag())) {
            if (const Body* shot = object->getComponent<Body>(); shot && flyingAtMe(*shot, context.me))
                return true;
        }
    }
    return false;
}

void BotShield::update(BotContext& context) {
    // A tap: down one frame, up the next.
    if (fingerDown_) {
        context.input.touchEvent(kFinger, fingerAt_, false, true);
        fingerDown_ = false;
        return;
    }
    if (!context.screen) return;
    if (!searched_) {
        GameObject* object = context.scene.find("ShieldButton");
        button_ = object ? object->getComponent<ui::Button>() : nullptr;
        searched_ = true;
    }
    if (!button_ || !context.looked) return;
    // Only a button that shows it is charged, and not under the shoulder weapon's aiming panel.
    if (!button_->gameObject().activeInHierarchy() || !button_->interactable) return;
    if (context.engine.values().get<game::ShoulderWeaponFlags>().isShoulderWeapon) return;
    if (!hitComing(context)) return;
    const auto* place = button_->gameObject().getComponent<ui::Element>();
    if (!place) return;
    fingerAt_ = context.screen->toPixels(place->screenBounds().centre());
    context.input.touchEvent(kFinger, fingerAt_, true, false);
    fingerDown_ = true;
}

}  // namespace gb::app
