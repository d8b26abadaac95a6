#pragma once

#include "app/BotGun.h"
#include "app/BotPickups.h"
#include "app/BotPlasma.h"
#include "app/BotShield.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

namespace gb::game {
class Enemy;
class VictoryTracker;
}  // namespace gb::game
namespace gb::ui {
class Screen;
}

namespace gb::app {

/// Plays the player's robot like a beginner, through the same input a person uses: the gamepad's stick
/// toward the nearest enemy (seen from the camera), the attack button when in reach, and a camera drag that
/// keeps the fight in view; its habits use what the robot has fitted (the gun at range, the plasma when
/// charged, the shield when a blow comes, a pickup when low). It looks again only a few times a second and
/// aims a little off, so it wins easy fights and loses hard ones.
class AutoplayBot : public ComponentOf<AutoplayBot> {
public:
    /// Seconds between two looks at the fight.
    float reactionSeconds = 0.2f;
    /// The bot attacks within this distance between the two pelvises (m).
    float attackReach = 2.3f;

    /// Sets this frame's input. The app calls it at the start of a frame, before the interface reads the
    /// input, exactly where a person's events arrive.
    void drive();
    /// The fight is over: all enemies destroyed (after the victory delay) or the player's robot down.
    bool finished() const { return finished_; }
    bool victory() const { return victory_; }

private:
    void decide();
    /// The weapon habits' turn: each may change this frame's stick and attack or press its own controls.
    void useWeapons(bool looked);
    const ui::Screen* fightScreen();
    const ui::Screen* screen_ = nullptr;
    double nextLook_ = 0;
    glm::vec2 stick_{0};
    bool attack_ = false;
    float dragX_ = 0;
    bool fingerDown_ = false;
    glm::vec2 fingerAt_{0};
    double victoryAt_ = -1;
    game::VictoryTracker* victoryTracker_ = nullptr;
    float lastEnemyHp_ = -1;
    double lastProgress_ = 0;
    double retreatUntil_ = 0;
    bool entryOver_ = false;
    bool finished_ = false;
    bool victory_ = false;
    /// The enemy chosen at the last look; a wreck may be cleared away before the next one.
    Ref<game::Enemy> target_;
    float targetDistance_ = 0;
    BotGun gun_;
    BotPlasma plasma_;
    BotShield shield_;
    BotPickups pickups_;
};

}  // namespace gb::app
