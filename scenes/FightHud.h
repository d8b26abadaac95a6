#pragma once

#include "game/levels/LevelLayoutBuilder.h"

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {
class ComboController;
class UIController;
class ViktoryController;
}  // namespace gb::game

namespace gb::scenes {

/// What buildFightHud made: the fight's outcome, HUD and combo components and the objects other builders
/// hook into (the fight controls go under `generalPanels`; the robot's PlayerHP finds its bars and
/// warnings through `ui->_playerStatus` by itself).
struct FightHud {
    game::UIController* ui = nullptr;
    game::ViktoryController* viktory = nullptr;
    game::ComboController* combo = nullptr;
    GameObject* generalPanels = nullptr;
    GameObject* lossPanel = nullptr;
    GameObject* noEnergyPanel = nullptr;
    GameObject* victoryPanel = nullptr;
    /// Where the continue-by-advert button of each defeat panel goes (empty until adverts exist).
    GameObject* lossContinueSlot = nullptr;
    GameObject* noEnergyContinueSlot = nullptr;
    GameObject* aimPunchFlash = nullptr;
};

/// Builds the fight screen into an arena scene: health and charge bars with their low warnings, the kill
/// bar and counter with the three stars, the coin counter, the combo badges and slide flashes, the punch
/// flash, the defeat panels and the victory panel with their buttons, and the fight's UIController,
/// ViktoryController and ComboController.
FightHud buildFightHud(Scene& scene);

/// The fight of an arena scene: the HUD, and the arena's level layouts filled from its level data.
FightHud buildArenaFight(Scene& scene, int arena, const game::EnemySpawnHooks& hooks = {});

/// The strength of a hit effect.
enum class HitSparkKind { Light, Medium, Heavy, Combo1, Combo2, Combo3 };

/// A hit spark for a robot part's effect fields: an inactive glowing burst that plays when shown.
GameObject& buildHitSpark(Scene& scene, GameObject* parent, HitSparkKind kind);
/// A robot's death explosion: an inactive fireball flash that also blasts the loosened parts apart.
GameObject& buildExplosion(Scene& scene, GameObject* parent);

}  // namespace gb::scenes
