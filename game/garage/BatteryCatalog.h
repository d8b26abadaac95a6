/*
 * Supplies the battery category's store keys, model count and preview lists to the catalog panel,
 * which does the browsing and drawing. Entry 3 of either list must therefore be battery model 3.
 */
#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The battery catalog: 5 batteries, all cards always shown.
class BatteryCatalog : public ComponentOf<BatteryCatalog, CatalogPanel> {
public:
    std::vector<GameObject*> batteries;
    std::vector<GameObject*> batteriesTransparent;

    BatteryCatalog() {
        configure({6, keys::kBatteryPrefs, keys::kActiveBattery, 5, CatalogSettings::Row::Fixed, false});
    }
    // The panel writes through these pointers when references are remapped, so they must not point
    // to copies.
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&batteries}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override { return {&batteriesTransparent}; }
};

}  // namespace gb::game
