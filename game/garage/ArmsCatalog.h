#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The hands catalog: 12 arm sets in a scrolling row; previews both arms (upper arm and forearm) and hands.
class ArmsCatalog : public ComponentOf<ArmsCatalog, CatalogPanel> {
public:
    std::vector<GameObject*> rightUpperArms, rightUpperArmsTransparent;
    /// The forearms, which this robot builds as pieces of their own.
    std::vector<GameObject*> rightForeArms, rightForeArmsTransparent;
    std::vector<GameObject*> rightHands, rightHandsTransparent;
    std::vector<GameObject*> leftUpperArms, leftUpperArmsTransparent;
    std::vector<GameObject*> leftForeArms, leftForeArmsTransparent;
    std::vector<GameObject*> leftHands, leftHandsTransparent;

    ArmsCatalog() {
        configure({2, keys::kHandsPrefs, keys::kActiveHands, 12, CatalogSettings::Row::Scrolling, false});
    }
    std::vector<std::vector<GameObject*>*> solidLists() override {
        return {&rightUpperArms, &rightForeArms, &rightHands, &leftUpperArms, &leftForeArms, &leftHands};
    }
    std::vector<std::vector<GameObject*>*> transparentLists() override {
        return {&rightUpperArmsTransparent, &rightForeArmsTransparent, &rightHandsTransparent,
                &leftUpperArmsTransparent,  &leftForeArmsTransparent,  &leftHandsTransparent};
    }
};

}  // namespace gb::game
