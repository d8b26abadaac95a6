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
class GarageMenu : public ComponentOf<GarageMenu> {
public:
    GarageCameraRig* camera = nullptr;
    GarageRobotPose* robotPose = nullptr;
    GameObject* enterButton = nullptr;
    GameObject* fightButton = nullptr;
    GameObject* homeButton = nullptr;
    GameObject* leftArrow = nullptr;
    GameObject* rightArrow = nullptr;
    GameObject* bodyPartButtonsPanel = nullptr;
    GameObject* headCatalog = nullptr;
    GameObject* bodyCatalog = nullptr;
    GameObject* armsCatalog = nullptr;
    GameObject* legsCatalog = nullptr;
    GameObject* handWeaponCatalog = nullptr;
    GameObject* shoulderWeaponCatalog = nullptr;
    GameObject* batteryCatalog = nullptr;
    GameObject* shieldCatalog = nullptr;
    GameObject* coinsPanel = nullptr;
    int cameraPlace = 0;
    std::string buttonClip = "button";
    std::string starClip = "star";
    std::string chestClip = "chest";
    std::string coinClip = "coin";

    void onCreated() override;
    void onFirstUpdate() override;
    void onFrame() override;
    void onRemoved() override;

    void enterGarage();
    void openHeadCatalog();
    void openBodyCatalog();
    void openArmsCatalog();
    void openLegsCatalog();
    void openShieldCatalog();
    void openHandWeaponCatalog();
    void openBatteryCatalog();
    void openShoulderWeaponCatalog();
    void closeCatalogs();
    void openLevelMap();
    void previousPlace();
    void nextPlace();
    void closeLevelMap();
    void markFightStarted();
    void startLevel(int num);
    void enableArrows();

    /// The shared sounds, playable from any garage component (nothing plays without a garage menu).
    static void playButtonSound(Engine& engine);
    static void playStarSound(Engine& engine);
    static void playChestSound(Engine& engine);
    static void playCoinSound(Engine& engine);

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
