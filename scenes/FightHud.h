#pragma once

#include "game/levels/LevelLayoutBuilder.h"

#include <vector>

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {
class BossHealthBar;
class ComboMeter;
class EnemyHitPart;
class EnemyHealth;
class PlayerHitSensor;
class PlayerHealth;
class FightScreenController;
class VictoryTracker;
}  // namespace gb::game

namespace gb::scenes {

/// What buildFightHud made: the fight's outcome, HUD and combo components and the objects other builders
/// hook into (the fight controls go under `generalPanels`; the robot's PlayerHealth finds its bars and
/// warnings through `ui->playerStatus` by itself).
struct FightHud {
    game::FightScreenController* ui = nullptr;
    game::VictoryTracker* victoryTracker = nullptr;
    game::ComboMeter* combo = nullptr;
    GameObject* generalPanels = nullptr;
    GameObject* lossPanel = nullptr;
    GameObject* noEnergyPanel = nullptr;
    GameObject* victoryPanel = nullptr;
    /// Where the continue-by-advert button of each defeat panel goes (empty until adverts exist).
    GameObject* lossContinueSlot = nullptr;
    GameObject* noEnergyContinueSlot = nullptr;
    GameObject* aimPunchFlash = nullptr;
    /// The boss's wide bar under the kill counter, hidden while there is no boss.
    game::BossHealthBar* bossBar = nullptr;
};

/// Builds the fight screen into an arena scene: health and charge bars with their low warnings, the kill
/// bar and counter with the three stars, the coin counter, the combo badges and slide flashes, the punch
/// flash, the defeat panels and the victory panel with their buttons, and the fight's FightScreenController,
/// VictoryTracker and ComboMeter.
FightHud buildFightHud(Scene& scene);

/// The fight of an arena scene: the HUD, and the arena's level layouts filled from its level data.
FightHud buildArenaFight(Scene& scene, int arena, const game::EnemySpawnHooks& hooks = {});

/// The strength of a hit effect.
enum class HitSparkKind { Light, Medium, Heavy, Combo1, Combo2, Combo3 };

/// A hit spark for a robot part's effect fields: an inactive glowing burst that plays when shown.
GameObject& buildHitSpark(Scene& scene, GameObject* parent, HitSparkKind kind);
/// A robot's death explosion: an inactive fireball flash that also blasts the loosened parts apart.
GameObject& buildExplosion(Scene& scene, GameObject* parent);

/// Dresses an enemy robot (its template, before copies are made) with what its hits and death look and
/// sound like: a sound source on its EnemyHealth, the hit sparks of every part by strength and combo level,
/// crackling sparks on `head` while it is breakable, the death explosion, and a health bar over `head` on
/// the fight screen (a robot with a health bar falls apart at death).
void addEnemyFeedback(Scene& scene, game::EnemyHealth& hp, GameObject* head,
                      const std::vector<game::EnemyHitPart*>& parts);
/// Dresses the player's robot: a sound source on its PlayerHealth and one hit spark shared by its hit
/// sensors.
void addPlayerFeedback(Scene& scene, game::PlayerHealth& hp,
                       const std::vector<game::PlayerHitSensor*>& sensors);

}  // namespace gb::scenes
