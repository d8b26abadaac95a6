#pragma once

#include "engine/core/Component.h"
#include "game/combat/PlayerHud.h"

#include <string>

namespace gb::ui {
class Text;
}  // namespace gb::ui

namespace gb::game {

class SoundSource;

/// The fight's heads-up display: the defeat panels and the return of the HUD after a continue, the buttons
/// that leave the arena, and the coins and crystals the fight will pay.
class FightScreenController : public ComponentOf<FightScreenController, PlayerHud> {
public:
    GameObject* hud = nullptr;
    GameObject* lossPanel = nullptr;
    GameObject* noEnergyPanel = nullptr;
    ui::Text* coinsCountText = nullptr;
    int currentCoinsCount = 0;
    SoundSource* sound = nullptr;
    std::string coinClip = "coin";
    /// Played when a defeat panel opens: a falling sting, not the boss gong.
    std::string defeatClip = "defeat";

    /// Listens for the coins the fight's enemies pay (FightEvents) while it lives.
    void onCreated() override;
    void onRemoved() override;
    void onFirstUpdate() override;

    void showLoss() override;
    void showNoEnergy() override;
    void hideNoEnergy() override;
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
