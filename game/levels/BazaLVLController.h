#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::ui {
class Button;
class Text;
}  // namespace gb::ui

namespace gb::game {

class LVLButtonController;

/// Settles the last fight when the garage opens after it: stores its stars as the level's result, opens
/// the result panel that fits (victory, unfinished, failed) with the stars appearing one after another,
/// shows the fight's coins and crystals, doubles them once after a rewarded advert and pays them into the
/// wallet on collect, animating the level map. A result pays once: collecting closes the panels.
class BazaLVLController : public ComponentOf<BazaLVLController> {
public:
    GameObject* _viktoryPanel = nullptr;
    GameObject* _notFinishedPanel = nullptr;
    GameObject* _failedPanel = nullptr;
    std::vector<ui::Text*> _lvlTXT;
    std::vector<ui::Text*> _coinsRevards;
    std::vector<ui::Text*> _cristalsRevards;
    std::vector<GameObject*> _starsIMGs1, _starsIMGs2, _starsIMGs3;
    std::vector<GameObject*> _x2Buttons;
    std::vector<GameObject*> _x2ButtonsComletedIMG;
    /// The collect buttons of the result panels, made non-interactable once the result is paid.
    std::vector<ui::Button*> _collectButtons;
    std::vector<LVLButtonController*> _lvlsButtonsControllers;
    int _fightCoinsCount = 0;
    int _fightCrystalsCount = 0;

    /// The result was paid into the wallet.
    bool collected() const { return collected_; }
    /// The result was doubled.
    bool doubled() const { return doubled_; }

    void onCreated() override;
    void SaveLVLResult();
    void SetLvlResult();
    void UpdateUI();
    void AktivateStar1();
    void AktivateStar2();
    void AktivateStar3();
    void X2Button();
    void CollectButton();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    bool collected_ = false;
    bool doubled_ = false;
};

}  // namespace gb::game
