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

/// The HUD's widgets of the player robot's health and battery. The robot's PlayerHP takes them from the
/// scene's UIController when its own references are not set up, so robot and HUD can be built apart.
struct PlayerStatusWidgets {
    ui::Image* hpScroll = nullptr;
    ui::Image* energyScroll = nullptr;
    GameObject* warningHpIMG = nullptr;
    GameObject* warningEnergyIMG = nullptr;
    GameObject* warningEnergyTXT = nullptr;
    GameObject* warningPanel = nullptr;
    ui::Animator* energyScrollAnimation = nullptr;
};

/// The fight's heads-up display: the defeat panels and the return of the HUD after a continue, the buttons
/// that leave the arena, and the coins and crystals the fight will pay.
class UIController : public ComponentOf<UIController> {
public:
    GameObject* _generalPanels = nullptr;
    GameObject* _lossPan = nullptr;
    GameObject* _noEnergyPanel = nullptr;
    ui::Text* _coinsCountText = nullptr;
    int _currentCoinsCount = 0;
    SoundSource* _audioSource = nullptr;
    std::string _coinsAudioClip = "coin";
    /// Played when a defeat panel opens.
    std::string _defeatAudioClip = "gong";
    PlayerStatusWidgets _playerStatus;

    void onFirstUpdate() override;

    /// The robot broke: the loss panel.
    void PlayerDestroyed();
    /// The battery ran out: the out-of-energy panel.
    void PlayerNoEnergy();
    /// After a repair or recharge: the HUD again, both defeat panels hidden.
    void RechargePlayer();
    /// Fights the stored level again in its own arena.
    void Restart();
    /// Back to the garage from a defeat panel.
    void NoThanks();
    /// Back to the garage from the victory panel.
    void NextButton();
    /// Coins gained in the fight; also draws the fight's crystals afresh.
    void AddCoins(int coinsCount);
    void SaveCoins();

    /// The largest crystal draw after a coin gain on level L: 8 below 9, 11 below 25, 29 below 50, else 49.
    static int maxCrystals(int level);
    /// Build index of the arena scene of the stored level; the current arena when the level is unknown.
    int restartSceneIndex() const;

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;
};

}  // namespace gb::game
