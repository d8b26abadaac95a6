/*
 * Describes the body category to the shared catalog panel and lends it two preview lists per look,
 * one for each spine piece. The panel shows the same index in both, so body 4 needs its pieces at
 * index 4 of each.
 */
#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The body catalog: 12 bodies in a scrolling row; previews both spine pieces.
class BodiesShopController : public ComponentOf<BodiesShopController, CatalogPanel> {
public:
    std::vector<GameObject*> _spine1;
    std::vector<GameObject*> _spine1Transparent;
    std::vector<GameObject*> _spine2;
    std::vector<GameObject*> _spine2Transparent;

    BodiesShopController() {
        configure({1, keys::kBodyPrefs, keys::kBodyAktivePrefs, 12, CatalogSettings::Row::Scrolling, false});
    }
    // A piece left out here would be neither hidden, shown nor remapped by the panel.
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&_spine1, &_spine2}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override {
        return {&_spine1Transparent, &_spine2Transparent};
    }
};

}  // namespace gb::game
