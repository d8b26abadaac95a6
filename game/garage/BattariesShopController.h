/*
 * Sets up the shared catalog panel for category 6 with five models and lends it the battery
 * previews. The panel picks a preview by model number, so both lists must be in model order.
 */
#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The battery catalog: 5 batteries, all cards always shown.
class BattariesShopController : public ComponentOf<BattariesShopController, CatalogPanel> {
public:
    std::vector<GameObject*> _battary;
    std::vector<GameObject*> _battaryTransparent;

    BattariesShopController() {
        configure({6, keys::kBattaryPrefs, keys::kBattaryAktivePrefs, 5, CatalogSettings::Row::Fixed, false});
    }
    // Pointers to the members themselves, so the panel can remap them in place after cloning.
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&_battary}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override { return {&_battaryTransparent}; }
};

}  // namespace gb::game
