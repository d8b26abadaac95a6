/*
 * Gives the catalog base the shoulder-weapon settings and two lists of model objects, and runs
 * CheckModelsNum() on activation of the panel.
 */
#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The shoulder-weapon catalog: 5 models; only the highlight frame moves.
class ShoulderWeaponShop : public ComponentOf<ShoulderWeaponShop, CatalogPanel> {
public:
    std::vector<GameObject*> _wepons;
    std::vector<GameObject*> _weponsTransparent;

    ShoulderWeaponShop() {
        configure({5, keys::kShoulderWeaponsPrefs, keys::kShoulderWeaponsAktivePrefs, 5,
                   CatalogSettings::Row::FrameOnly, true});
    }
    void onActivated() override { CheckModelsNum(); }
    // The result points at this component's own vector, so callers see later changes to it and
    // must not outlive the component.
    std::vector<std::vector<GameObject*>*> solidLists() override { return {&_wepons}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override { return {&_weponsTransparent}; }
};

}  // namespace gb::game
