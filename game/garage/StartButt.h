#pragma once

#include "engine/core/Component.h"

#include <array>
#include <string>

namespace gb {
class Engine;
}
namespace gb::ui {
class Button;
}

namespace gb::game {

class GarageCameraRig;
class GarageRobotPose;

/// The garage menu: leads from the first screen to the menu, drives the camera between the category
/// close-ups and the five places of the level map, opens and closes the catalog panels, steps the level map
/// with two arrows and keeps the run's "a fight was started" flag. It owns the garage's shared sounds.
class StartButt : public ComponentOf<StartButt> {
public:
    GarageCameraRig* _cameraAnimator = nullptr;
    GarageRobotPose* _robotAnimator = nullptr;
    GameObject* _firstButton = nullptr;
    GameObject* _fightButton = nullptr;
    GameObject* _homeButton = nullptr;
    GameObject* _leftButt = nullptr;
    GameObject* _rightButt = nullptr;
    GameObject* _bodyPartButtonsPanel = nullptr;
    GameObject* _headshopPanel = nullptr;
    GameObject* _bodyshopPanel = nullptr;
    GameObject* _handsShopPanel = nullptr;
    GameObject* _legsshopPanel = nullptr;
    GameObject* _weponsshopPanel = nullptr;
    GameObject* _shoulderWeponsshopPanel = nullptr;
    GameObject* _battariesshopPanel = nullptr;
    GameObject* _shieldShopPanel = nullptr;
    GameObject* _coinsPanel = nullptr;
    int _cameraLvlsPlaceNum = 0;
    std::string _buttonAudioClip = "button";
    std::string _starAudioClip = "star";
    std::string _aktivateButtonAudioClip = "chest";
    std::string _addCoinAudioClip = "coin";

    void onCreated() override;
    void onFirstUpdate() override;
    void onFrame() override;
    void onRemoved() override;

    void EnterGame();
    void HeadButton();
    void BodyButton();
    void HandsButton();
    void PelvisButton();
    void ShieldButton();
    void WeaponButton();
    void BattaryButton();
    void ShoulderWeaponButton();
    void CloseShopButton();
    void FightButton();
    void LeftButt();
    void RightButt();
    void HomeButton();
    void IsFiting();
    void StartLevel(int num);
    void SetButtInterecteble();

    /// The shared sounds, playable from any garage component (nothing plays without a garage menu).
    static void SetButtonAudio(Engine& engine);
    static void SetStarAudio(Engine& engine);
    static void SetAktivateButtonAudioClip(Engine& engine);
    static void SetAddCoinAudio(Engine& engine);

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    void openCategory(const char* cameraBool, GameObject* panel);
    void updateWithWeapon();
    void stepPlace(int step);
    static void setArrowsInteractable(GameObject* arrow, bool value);
    bool ownsSource_ = false;
};

}  // namespace gb::game
