#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

#include <array>

namespace gb::game {

/// The legs catalog: 12 leg sets in a scrolling row; previews the pelvis and both legs and lifts the garage
/// robot to the height the highlighted legs need.
class LegsCatalog : public ComponentOf<LegsCatalog, CatalogPanel> {
public:
    /// World height of the garage robot's root for each legs model.
    static constexpr std::array<float, 12> kRobotHeights = {-2.75f, -1.73f, -1.73f, -1.18f, -0.87f, -1.42f,
                                                            -0.96f, -1.72f, -1.4f,  -1.37f, -1.99f, -0.63f};
    /// World x and z of the garage robot's root.
    static constexpr float kRobotX = 1.19f, kRobotZ = -11.68f;

    std::vector<GameObject*> pelvis, pelvisTransparent;
    std::vector<GameObject*> rightThighs, rightThighsTransparent;
    std::vector<GameObject*> rightShins, rightShinsTransparent;
    std::vector<GameObject*> rightFeet, rightFeetTransparent;
    std::vector<GameObject*> leftThighs, leftThighsTransparent;
    std::vector<GameObject*> leftShins, leftShinsTransparent;
    std::vector<GameObject*> leftFeet, leftFeetTransparent;
    GameObject* garageRobot = nullptr;

    LegsCatalog() {
        configure({3, keys::kPelvisPrefs, keys::kActiveLegs, 12, CatalogSettings::Row::Scrolling, false});
    }
    std::vector<std::vector<GameObject*>*> solidLists() override {
        return {&pelvis, &rightThighs, &rightShins, &rightFeet, &leftThighs, &leftShins, &leftFeet};
    }
    std::vector<std::vector<GameObject*>*> transparentLists() override {
        return {&pelvisTransparent,    &rightThighsTransparent, &rightShinsTransparent,
                &rightFeetTransparent, &leftThighsTransparent,  &leftShinsTransparent,
                &leftFeetTransparent};
    }
    void remapReferences(const CloneMap& map) override {
        CatalogPanel::remapReferences(map);
        map.remap(garageRobot);
    }

protected:
    void placeRobot() override {
        const int k = activeItemNumber;
        if (!garageRobot || k < 0 || k >= static_cast<int>(kRobotHeights.size())) return;
        garageRobot->transform().setPosition({kRobotX, kRobotHeights[k], kRobotZ});
    }
};

}  // namespace gb::game
