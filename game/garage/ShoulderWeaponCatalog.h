/*
 * Supplies the catalog base with its settings and its solid and transparent model objects, and
 * calls hideOtherModels() whenever the panel is activated.
 */
#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The shoulder-weapon catalog: 5 models; only the highlight frame moves.
class ShoulderWeaponCatalog : public ComponentOf<ShoulderWeaponCatalog, CatalogPanel> {
public:
    std::vector<GameObject*> weapons;
    std::vector<GameObject*> weaponsTransparent;

    ShoulderWeaponCatalog() {
        configure({5, keys::kShoulderWeaponsPrefs, keys::kActiveShoulderWeapon, 5,
                   CatalogSettings::Row::FrameOnly, true});
    }
    void onActivated() override { hideOtherModels(); }
    // Hands out the address of the member, not a copy, so the pointer is valid only while this
    // component lives.
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&weapons}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override { return {&weaponsTransparent}; }
};

}  // namespace gb::game
