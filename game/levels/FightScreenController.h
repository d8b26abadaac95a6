#pragma once

#include "engine/core/Component.h"

#include <string>

namespace gb::ui {
class Animator;
class Image;
class Text;
}  // namespace gb::ui

namespace gb::game {

class SoundSource;

/// The HUD's widgets of the player robot's health and battery. The robot's PlayerHealth takes them from the
/// scene's FightScreenController when its own references are not set up, so robot and HUD can be built apart.
struct PlayerStatusWidgets {
    ui::Image* healthBar = nullptr;
    ui::Image* energyBar = nullptr;
    GameObject* lowHealthWarning = nullptr;
    GameObject* lowEnergyWarning = nullptr;
    GameObject* lowEnergyText = nullptr;
    GameObject* warningPanel = nullptr;
    ui::Animator* energyBarAnimation = nullptr;
};

/// The fight's heads-up display: the defeat panels and the return of the HUD after a continue, the buttons
/// that leave the arena, and the coins and crystals the fight will pay.
class FightScreenController : public ComponentOf<FightScreenController> {
public:
    GameObject* hud = nullptr;
    GameObject* lossPanel = nullptr;
    GameObject* noEnergyPanel = nullptr;
    ui::Text* coinsCountText = nullptr;
    int currentCoinsCount = 0;
    SoundSource* sound = nullptr;
    std::string coinClip = "coin";
    /// Played when a defeat panel opens.
    std::string defeatClip = "gong";
    PlayerStatusWidgets playerStatus;

    void onFirstUpdate() override;

    /// The robot broke: the loss panel.
    void showLoss();
    /// The battery ran out: the out-of-energy panel.
    void showNoEnergy();
    /// After a repair or recharge: the HUD again, both defeat panels hidden.
    void hideNoEnergy();
    /// Fights the stored level again in its own arena.
    void restart();
    /// Back to the garage from a defeat panel.
    void declineRecharge();
    /// Back to the garage from the victory panel.
    void next();
    /// Coins gained in the fight; also draws the fight's crystals afresh.
    void addCoins(int coinsCount);
    void saveCoins();

    /// The largest crystal draw after a coin gain on level L: 8 below 9, 11 below 25, 29 below 50, else 49.
    static int maxCrystals(int level);
    /// Build index of the arena scene of the stored level; the current arena when the level is unknown.
    int restartSceneIndex() const;

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;
};

}  // namespace gb::game
