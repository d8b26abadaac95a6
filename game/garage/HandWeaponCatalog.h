#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The hand-weapon catalog: 7 clubs and 7 guns in a scrolling row; no preview until a weapon is fitted or the
/// panel was opened.
class HandWeaponCatalog : public ComponentOf<HandWeaponCatalog, CatalogPanel> {
public:
    std::vector<GameObject*> weapons;
    std::vector<GameObject*> weaponsTransparent;

    HandWeaponCatalog() {
        configure({4, keys::kWeaponsPrefs, keys::kActiveWeapon, 14, CatalogSettings::Row::Scrolling, true});
    }
    void onActivated() override { hideOtherModels(); }
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&weapons}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override { return {&weaponsTransparent}; }
};

}  // namespace gb::game
