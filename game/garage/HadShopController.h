#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The head catalog: 12 heads in a scrolling row; previews the head and the neck.
class HadShopController : public ComponentOf<HadShopController, CatalogPanel> {
public:
    std::vector<GameObject*> _had;
    std::vector<GameObject*> _hadTransparent;
    std::vector<GameObject*> _neck;
    std::vector<GameObject*> _neckTransparent;

    HadShopController() {
        configure({0, keys::kHeadPrefs, keys::kHeadAktivePrefs, 12, CatalogSettings::Row::Scrolling, false});
    }
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&_had, &_neck}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override {
        return {&_hadTransparent, &_neckTransparent};
    }
};

}  // namespace gb::game
