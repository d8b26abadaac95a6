#include "app/AutoplayBot.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneLookup.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/ui/Screen.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/VictoryTracker.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotModels.h"
#include "game/tutorials/ArenaEntry.h"
#include "game/tutorials/BossEntrance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace gb::app {
namespace {

game::RobotBody* playerBody(Scene& scene) {
    GameObject* root = scene.find("PlayerRobot");
    return root ? root->getComponent<game::RobotBody>() : nullptr;
}

glm::vec3 flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

float headingOf(glm::vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

float healthShare(const game::Enemy& enemy) {
    return enemy.health && enemy.health->maxHp > 0 ? enemy.health->hp / enemy.health->maxHp : 1.0f;
}

}  // namespace

void AutoplayBot::onCreated() {
    std::vector<std::string> faults;
    tuning = BotTuning::load(contentDir() / "control" / "bot.json", faults);
    for (const std::string& fault : faults) log().warn(fault);
    if (!faults.empty()) log().warn("bot.json: the fields above keep their built-in values");
    gun_.fistsRange = tuning.fistsRange;
    gun_.gunRange = tuning.gunRange;
    gun_.walkRange = tuning.walkRange;
    pickups_.lowShare = tuning.pickupShare;
    plasma_.range = tuning.plasmaRange;
    plasma_.closeRange = tuning.plasmaCloseRange;
    const std::optional<int> handWeapon = game::activeModel(engine(), game::PartCategory::HandWeapon);
    holdsClub_ = handWeapon && *handWeapon >= 0 && *handWeapon < game::kFirstGunModel;
}

float AutoplayBot::reach() const {
    return holdsClub_ ? tuning.clubReach : tuning.fistsReach;
}

void AutoplayBot::seeEnemies() {
    seen_.clear();
    for (GameObject* object : scene().objects()) {
        if (!object->activeInHierarchy()) continue;
        auto* enemy = object->getComponent<game::Enemy>();
        if (!enemy || !enemy->pelvisTransform || (enemy->health && enemy->health->isDestroyed)) continue;
        seen_.push_back({enemy, flat(enemy->pelvisTransform->transform().position())});
    }
}

game::Enemy* AutoplayBot::chooseTarget(glm::vec3 me) {
    const game::Enemy* previous = target_.get();
    game::Enemy* best = nullptr;
    float bestScore = 1e9f;
    for (const SeenEnemy& e : seen_) {
        const float d = glm::length(e.at - flat(me));
        float score = d;
        // One already in reach is fought where it stands; farther ones in a crowd count as farther still.
        // A gun shoots the nearest, the one that reaches it first.
        if (d > reach() && !gun_.loaded()) {
            for (const SeenEnemy& other : seen_)
                if (other.enemy != e.enemy && glm::length(other.at - e.at) < tuning.crowdRadius)
                    score += tuning.crowdPenalty;
        }
        if (e.enemy == previous) score -= tuning.keepTargetMetres;
        if (score < bestScore) {
            bestScore = score;
            best = e.enemy;
        }
    }
    if (best && best != previous) flankSide_ = engine().random().range(0, 2) == 0 ? -1.0f : 1.0f;
    return best;
}

glm::vec3 AutoplayBot::approach(glm::vec3 me, const game::Enemy& target, float distance, bool backingOff) {
    me = flat(me);
    const glm::vec3 to = flat(target.pelvisTransform->transform().position()) - me;
    // Near a wall a step back would pin it there: the way out bends toward the middle.
    const float inner = tuning.halfSize - tuning.wallMargin;
    glm::vec3 toCentre{0};
    for (int axis : {0, 2})
        if (std::abs(me[axis]) > inner)
            toCentre[axis] =
                -std::copysign((std::abs(me[axis]) - inner) / std::max(tuning.wallMargin, 0.1f), me[axis]);
    if (backingOff) {
        glm::vec3 away = toCentre * 2.0f;
        for (const SeenEnemy& e : seen_) {
            const glm::vec3 from = me - e.at;
            const float d = glm::length(from);
            if (d > 1e-3f && d < tuning.dangerRange * 2.0f) away += from / (d * std::max(d, 0.5f));
        }
        return glm::dot(away, away) > 1e-8f ? away : -to;
    }
    const float straightFrom = reach() + tuning.straightWithin;
    const float span = std::max(tuning.flankFullFrom - straightFrom, 0.1f);
    const float share = std::clamp((distance - straightFrom) / span, 0.0f, 1.0f);
    if (share <= 0.0f) return to;
    // Come at its side, the side away from its neighbours and the walls when there are any.
    glm::vec3 others{0};
    for (const SeenEnemy& e : seen_)
        if (e.enemy != &target && glm::length(e.at - me) < distance + tuning.crowdRadius) others += e.at - me;
    // A gun aims where it last saw the robot: running at it, the bot swerves from side to side.
    const double now = time().time();
    const bool dodging = target.weapon && tuning.dodgeSeconds > 0;
    if (dodging && now >= nextSwerve_) {
        flankSide_ = -flankSide_;
        nextSwerve_ = now + tuning.dodgeSeconds;
    }
    const float angle = tuning.flankDegrees * share;
    float bestScore = -1e9f;
    float bestSide = flankSide_;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 unit = glm::normalize(math::angleAxis(side * angle, math::kUp) * to);
        float score = glm::dot(unit, toCentre) -
                      (glm::dot(others, others) > 1e-6f ? glm::dot(unit, glm::normalize(others)) : 0.0f);
        if (side == flankSide_) score += dodging ? 1.0f : 0.3f;
        if (score > bestScore) {
            bestScore = score;
            bestSide = side;
        }
    }
    flankSide_ = bestSide;
    return math::angleAxis(bestSide * angle, math::kUp) * to;
}

bool AutoplayBot::backingOff(float distance) {
    const double now = time().time();
    if (now < backOffUntil_) return true;
    const auto* hp = findInScene<game::PlayerHealth>(scene());
    const game::Enemy* target = target_.get();
    if (!hp || !target || hp->fullHealth() <= 0 || hp->maxEnergy <= 0) return false;
    // Healthy, far from harm, about to finish its enemy or short of charge, it fights on.
    const float share = hp->health / hp->fullHealth();
    const bool hurt = share < tuning.hurtShare && hp->energy > hp->maxEnergy * 0.2f;
    if (!hurt || distance > tuning.dangerRange || healthShare(*target) < share) {
        engageSince_ = -1;
        return false;
    }
    if (engageSince_ < 0) engageSince_ = now;
    if (now - engageSince_ < tuning.engageSeconds) return false;
    engageSince_ = -1;
    backOffUntil_ = now + tuning.retreatSeconds;
    return true;
}

void AutoplayBot::decide() {
    Scene& s = scene();
    game::RobotBody* player = playerBody(s);
    GameObject* camera = s.find("Main Camera");
    if (!player || !player->pelvis() || !camera) {
        target_ = nullptr;
        return;
    }
    const glm::vec3 me = player->pelvis()->gameObject().transform().position();
    seeEnemies();
    game::Enemy* target = chooseTarget(me);
    target_ = target;
    if (!target) {
        stick_ = {0, 0};
        attack_ = false;
        dragX_ = 0;
        return;
    }
    const glm::vec3 toTarget = flat(target->pelvisTransform->transform().position() - me);
    const float distance = glm::length(toTarget);
    targetDistance_ = distance;
    // Strike only what the blow can reach: inside the weapon's reach and roughly ahead.
    const float facingOff = std::abs(math::deltaAngle(
        headingOf(flat(player->pelvis()->gameObject().transform().forward())), headingOf(toTarget)));
    const bool inReach = distance <= reach();
    // A blow takes a moment to land: while the two close in, it strikes for where the enemy will be.
    glm::vec3 closing = player->pelvis()->velocity();
    if (target->pelvisBody) closing -= target->pelvisBody->velocity();
    const float closingSpeed = distance > 1e-3f ? glm::dot(flat(closing), toTarget) / distance : 0.0f;
    const float strikeDistance = distance - std::max(closingSpeed, 0.0f) * tuning.strikeLeadSeconds;
    attack_ = strikeDistance <= reach() && facingOff <= tuning.facingDegrees;
    // Stuck in a clinch with no hit landing: back off for a moment and come again.
    const float enemyHp = target->health ? target->health->hp : 0.0f;
    const double now = time().time();
    if (enemyHp != lastEnemyHp_ || !attack_) {
        lastEnemyHp_ = enemyHp;
        lastProgress_ = now;
    }
    if (attack_ && now >= retreatUntil_ && now - lastProgress_ > tuning.clinchSeconds) {
        // With bullets left it steps back far enough for the gun: a fallen robot lies below the fists.
        retreatUntil_ = now + (gun_.loaded() ? tuning.clinchGunRetreatSeconds : tuning.clinchRetreatSeconds);
        lastProgress_ = now;
    }
    const bool clinchRetreat = now < retreatUntil_;
    const bool away = backingOff(distance);
    if (clinchRetreat || away) attack_ = false;
    glm::vec3 to = clinchRetreat && !away ? -toTarget : approach(me, *target, distance, away);
    // Its aim wanders a little.
    const float wobble = engine().random().range(-tuning.aimWobbleDegrees, tuning.aimWobbleDegrees);
    to = math::angleAxis(wobble, math::kUp) * to;
    glm::vec3 forward = flat(camera->transform().forward());
    if (glm::dot(forward, forward) < 1e-6f) forward = math::kForward;
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(math::kUp, forward);
    const glm::vec2 dir{glm::dot(to, right), glm::dot(to, forward)};
    const float len = glm::length(dir);
    const glm::vec3 them = target->pelvisTransform->transform().position();
    log().debugf(
        "bot: at ({:.1f}, {:.1f}, {:.1f}), enemy at ({:.1f}, {:.1f}, {:.1f}) {:.2f} m, off {:.0f} deg, "
        "attack {}, away {}, enemy hp {:.1f}",
        me.x, me.y, me.z, them.x, them.y, them.z, distance, facingOff, attack_, away, enemyHp);
    // In reach and facing it, it stops pushing and strikes; a short nudge keeps it turned to the enemy.
    const bool hold = inReach && !clinchRetreat && !away && facingOff <= tuning.facingDegrees;
    stick_ = len > 1e-4f ? dir / len * (hold ? tuning.stickInReach : 1.0f) : glm::vec2(0);
    // Keep the enemy ahead of the camera, closer to the middle once it is near: the robot faces where the
    // camera looks while it stands.
    const float side = std::atan2(glm::dot(toTarget, right), glm::dot(toTarget, forward)) * 57.29578f;
    const float limit =
        distance < reach() + tuning.straightWithin ? tuning.nearDragDegrees : tuning.dragDegrees;
    dragX_ = std::abs(side) > limit ? (side > 0 ? 9.0f : -9.0f) : 0.0f;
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

void AutoplayBot::drive(glm::vec2 window) {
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
        nextLook_ = time().time() + tuning.reactionSeconds;
    }
    useWeapons(looked);
    // A finger on a free part of the screen, dragged sideways a little each frame while the enemy is off
    // to the side, and lifted when it is ahead again.
    // Planned in interface units, so the same seed plays the same fight at any window size.
    // Scaled by the window itself, not by the fight screen's last layout: the screen is laid out only once
    // it shows, after the frame the fight begins on, so its size would still be the reference one then.
    constexpr std::int64_t kFinger = 77;
    const ui::Screen* screen = fightScreen();
    const glm::vec2 reference = screen ? screen->referenceSize : window;
    const float scale = ui::Screen::scaleFor(window, reference);
    const auto toPixels = [window, scale](glm::vec2 units) {
        return glm::vec2(units.x * scale, window.y - units.y * scale);
    };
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
