#pragma once

#include "app/BotGun.h"
#include "app/BotPickups.h"
#include "app/BotPlasma.h"
#include "app/BotShield.h"
#include "app/BotTuning.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace gb::game {
class Enemy;
class VictoryTracker;
}  // namespace gb::game
namespace gb::ui {
class Screen;
}

namespace gb::app {

/// Plays the player's robot like a decent player, through the same input a person uses: the gamepad's
/// stick, the attack button and a camera drag that keeps the fight in view. It picks an enemy on the edge
/// of a crowd rather than one in the middle of it, comes at its side on a curve, strikes only when the enemy
/// is inside the weapon's reach and ahead, and when hurt it trades a few blows and backs off in turn. Its
/// habits use what the robot has fitted (the gun at range, the plasma when charged, the shield when a blow
/// or a shot comes, a pickup when low). It looks again only a few times a second and aims a little off.
/// Its numbers are in content/control/bot.json.
class AutoplayBot : public ComponentOf<AutoplayBot> {
public:
    BotTuning tuning;

    /// Sets this frame's input. The app calls it at the start of a frame, before the interface reads the
    /// input, exactly where a person's events arrive; `window` is the window's size in pixels.
    void drive(glm::vec2 window);
    /// The fight is over: all enemies destroyed (after the victory delay) or the player's robot down.
    bool finished() const { return finished_; }
    bool victory() const { return victory_; }

    void onCreated() override;

private:
    void decide();
    struct SeenEnemy {
        game::Enemy* enemy;
        glm::vec3 at;
    };
    /// Gathers the enemies still standing and where they are (on the floor's plane), at a look.
    void seeEnemies();
    /// The standing enemy to fight: the nearest, counting a crowd round it as distance, and keeping the one
    /// chosen before unless another is clearly nearer.
    game::Enemy* chooseTarget(glm::vec3 me);
    /// Where to run (world, horizontal): at the target's side from afar, straight in close, away from the
    /// enemies while backing off.
    glm::vec3 approach(glm::vec3 me, const game::Enemy& target, float distance, bool backingOff);
    /// Whether the hurt robot backs off now: it strikes for a while, then steps away, in turn.
    bool backingOff(float distance);
    /// The reach of what the robot strikes with (fists or a club).
    float reach() const;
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
    /// While hurt: when the current round of blows began, and until when it backs off after it.
    double engageSince_ = -1;
    double backOffUntil_ = 0;
    /// +1 to come at the target's left, -1 its right (seen from the bot).
    float flankSide_ = 1;
    /// When it next swerves to the other side on its way to a gun.
    double nextSwerve_ = 0;
    bool holdsClub_ = false;
    /// The enemies standing at the last look: a wreck may be cleared before the next one, so only read
    /// during a look.
    std::vector<SeenEnemy> seen_;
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
