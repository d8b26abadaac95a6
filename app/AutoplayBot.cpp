#include "app/AutoplayBot.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneLookup.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/ui/Screen.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/VictoryTracker.h"
#include "game/robot/RobotBody.h"
#include "game/tutorials/ArenaEntry.h"
#include "game/tutorials/BossEntrance.h"

#include <algorithm>
#include <cmath>

namespace gb::app {
namespace {

game::RobotBody* playerBody(Scene& scene) {
    GameObject* root = scene.find("PlayerRobot");
    return root ? root->getComponent<game::RobotBody>() : nullptr;
}

}  // namespace

void AutoplayBot::decide() {
    Scene& s = scene();
    game::RobotBody* player = playerBody(s);
    GameObject* camera = s.find("Main Camera");
    target_ = nullptr;
    if (!player || !player->pelvis() || !camera) return;
    const glm::vec3 me = player->pelvis()->gameObject().transform().position();

    // The nearest robot still standing.
    game::Enemy* target = nullptr;
    float best = 1e9f;
    for (GameObject* object : s.objects()) {
        if (!object->activeInHierarchy()) continue;
        auto* enemy = object->getComponent<game::Enemy>();
        if (!enemy || !enemy->pelvisTransform || (enemy->health && enemy->health->isDestroyed)) continue;
        const float d = glm::length(enemy->pelvisTransform->transform().position() - me);
        if (d < best) {
            best = d;
            target = enemy;
        }
    }
    target_ = target;
    targetDistance_ = best;
    if (!target) {
        stick_ = {0, 0};
        attack_ = false;
        return;
    }
    glm::vec3 to = target->pelvisTransform->transform().position() - me;
    to.y = 0;
    // A beginner's aim wanders a little.
    const float wobble = engine().random().range(-12.0f, 12.0f);
    to = math::angleAxis(wobble, math::kUp) * to;
    glm::vec3 forward = camera->transform().forward();
    forward.y = 0;
    if (glm::dot(forward, forward) < 1e-6f) forward = math::kForward;
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(math::kUp, forward);
    const glm::vec2 dir{glm::dot(to, right), glm::dot(to, forward)};
    const float len = glm::length(dir);
    attack_ = best <= attackReach;
    // Stuck in a clinch with no hit landing: back off for a moment and come again.
    const float enemyHp = target->health ? target->health->hp : 0.0f;
    const double now = time().time();
    if (enemyHp != lastEnemyHp_ || !attack_) {
        lastEnemyHp_ = enemyHp;
        lastProgress_ = now;
    }
    if (now < retreatUntil_) {
        attack_ = false;
    } else if (attack_ && now - lastProgress_ > 1.6) {
        retreatUntil_ = now + 0.6;
        lastProgress_ = now;
    }
    log().debugf("bot: enemy at {:.2f} m, attack {}, punch flag {}, enemy hp {:.1f}", best, attack_,
                 engine().values().get<game::DriveFlags>().punch,
                 target->health ? target->health->hp : -1.0f);
    // In reach it stops pushing and faces the enemy with a short nudge; out of reach it runs at it.
    const bool retreating = now < retreatUntil_;
    stick_ = len > 1e-4f ? dir / len * (retreating ? -1.0f : attack_ ? 0.62f : 1.0f) : glm::vec2(0);
    // Keep the enemy roughly ahead of the camera: drag toward it when it drifts to the side.
    const float side = std::atan2(dir.x, dir.y) * 57.29578f;
    dragX_ = std::abs(side) > 40.0f ? (side > 0 ? 9.0f : -9.0f) : 0.0f;
}

void AutoplayBot::useWeapons(bool looked) {
    Input& input = engine().input();
    game::RobotBody* player = playerBody(scene());
    if (!player || !player->pelvis()) {
        input.padStick(stick_);
        input.padButton(PadButton::X, attack_);
        return;
    }
    // The target was chosen at the last look; it may have fallen since.
    const game::Enemy* target = target_.get();
    if (target &&
        (!target->gameObject().activeInHierarchy() || (target->health && target->health->isDestroyed)))
        target = nullptr;
    BotContext context{engine(), scene(), input, fightScreen(), *player};
    context.me = player->pelvis()->gameObject().transform().position();
    context.target = target;
    context.distance = targetDistance_;
    context.looked = looked;
    context.stick = stick_;
    context.attack = attack_;
    gun_.update(context);
    plasma_.update(context);
    shield_.update(context);
    pickups_.update(context);
    input.padStick(context.stick);
    input.padButton(PadButton::X, context.attack);
}

const ui::Screen* AutoplayBot::fightScreen() {
    if (!screen_) {
        GameObject* object = scene().find("FightScreen");
        screen_ = object ? object->getComponent<ui::Screen>() : nullptr;
    }
    return screen_;
}

void AutoplayBot::drive() {
    if (finished_ || !engine().hasInput()) return;
    Input& input = engine().input();
    const auto& hp = engine().values().get<game::PlayerHealthShared>();
    if (hp.isBroken || hp.isNoEnergy) {
        finished_ = true;
        victory_ = false;
        input.padStick({0, 0});
        input.padButton(PadButton::X, false);
        return;
    }
    if (!victoryTracker_) victoryTracker_ = findInScene<game::VictoryTracker>(scene());
    if (auto* victoryTracker = victoryTracker_) {
        const float total = victoryTracker->enemiesCount();
        if (total > 0 && static_cast<float>(victoryTracker->killsCount) >= total && victoryAt_ < 0)
            victoryAt_ = time().time();
    }
    if (victoryAt_ >= 0) {
        input.padStick({0, 0});
        input.padButton(PadButton::X, false);
        // The victory panel and the fight's pay come a moment after the last kill.
        if (time().time() - victoryAt_ > 2.0) {
            finished_ = true;
            victory_ = true;
        }
        return;
    }
    // Like a person, it watches the arena's opening (or the boss's entrance) through and starts when the
    // controls appear.
    if (!entryOver_) {
        // Looked for until it is gone; a fight never gets a second opening.
        auto* entry = findInScene<game::ArenaEntry>(scene());
        if (entry && !entry->finished()) return;
        auto* entrance = findInScene<game::BossEntrance>(scene());
        if (entrance && !entrance->finished()) return;
        entryOver_ = true;
    }
    const bool looked = time().time() >= nextLook_;
    if (looked) {
        decide();
        nextLook_ = time().time() + reactionSeconds;
    }
    useWeapons(looked);
    // A finger on a free part of the screen, dragged sideways a little each frame while the enemy is off
    // to the side, and lifted when it is ahead again.
    // Planned in interface units, so the same seed plays the same fight at any window size.
    constexpr std::int64_t kFinger = 77;
    const ui::Screen* screen = fightScreen();
    const auto toPixels = [screen](glm::vec2 units) { return screen ? screen->toPixels(units) : units; };
    if (dragX_ != 0) {
        if (!fingerDown_) {
            fingerAt_ = {1350, 690};
            input.touchEvent(kFinger, toPixels(fingerAt_), true, false);
            fingerDown_ = true;
        }
        fingerAt_.x = std::clamp(fingerAt_.x + dragX_, 750.0f, 1800.0f);
        input.touchEvent(kFinger, toPixels(fingerAt_), false, false);
    } else if (fingerDown_) {
        input.touchEvent(kFinger, toPixels(fingerAt_), false, true);
        fingerDown_ = false;
    }
}

}  // namespace gb::app
