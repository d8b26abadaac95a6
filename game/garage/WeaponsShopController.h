#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The hand-weapon catalog: 7 clubs and 7 guns in a scrolling row; no preview until a weapon is fitted or the
/// panel was opened.
class WeaponsShopController : public ComponentOf<WeaponsShopController, CatalogPanel> {
public:
    std::vector<GameObject*> _wepons;
    std::vector<GameObject*> _weponsTransparent;

    WeaponsShopController() {
        configure(
            {4, keys::kWeaponsPrefs, keys::kWeaponsAktivePrefs, 14, CatalogSettings::Row::Scrolling, true});
    }
    void onActivated() override { CheckModelsNum(); }
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&_wepons}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override { return {&_weponsTransparent}; }
};

}  // namespace gb::game
