#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The head catalog: 12 heads in a scrolling row; previews the head and the neck.
class HeadCatalog : public ComponentOf<HeadCatalog, CatalogPanel> {
public:
    std::vector<GameObject*> heads;
    std::vector<GameObject*> headsTransparent;
    std::vector<GameObject*> necks;
    std::vector<GameObject*> necksTransparent;

    HeadCatalog() {
        configure({0, keys::kHeadPrefs, keys::kActiveHead, 12, CatalogSettings::Row::Scrolling, false});
    }
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&heads, &necks}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override {
        return {&headsTransparent, &necksTransparent};
    }
};

}  // namespace gb::game
