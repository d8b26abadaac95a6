/*
 * Gives the catalog panel the body category's keys, its 12 models and the spine previews to
 * switch. All four lists run in model order, because the panel uses one model number as the index
 * into each list it shows.
 */
#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The body catalog: 12 bodies in a scrolling row; previews both spine pieces.
class BodyCatalog : public ComponentOf<BodyCatalog, CatalogPanel> {
public:
    std::vector<GameObject*> spine1;
    std::vector<GameObject*> spine1Transparent;
    std::vector<GameObject*> spine2;
    std::vector<GameObject*> spine2Transparent;

    BodyCatalog() {
        configure({1, keys::kBodyPrefs, keys::kActiveBody, 12, CatalogSettings::Row::Scrolling, false});
    }
    // The panel hides, shows and remaps previews only through these two functions, so both pieces
    // must be listed.
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&spine1, &spine2}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override {
        return {&spine1Transparent, &spine2Transparent};
    }
};

}  // namespace gb::game
