#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The hands catalog: 12 arm sets in a scrolling row; previews both arms (upper arm and forearm) and hands.
class ArmsShopController : public ComponentOf<ArmsShopController, CatalogPanel> {
public:
    std::vector<GameObject*> _ra, _raTransparent;
    /// The forearms, which this robot builds as pieces of their own.
    std::vector<GameObject*> _rfa, _rfaTransparent;
    std::vector<GameObject*> _rh, _rhTransparent;
    std::vector<GameObject*> _la, _laTransparent;
    std::vector<GameObject*> _lfa, _lfaTransparent;
    std::vector<GameObject*> _lh, _lhTransparent;

    ArmsShopController() {
        configure(
            {2, keys::kHandsPrefs, keys::kHandsAktivePrefs, 12, CatalogSettings::Row::Scrolling, false});
    }
    std::vector<std::vector<GameObject*>*> solidLists() override {
        return {&_ra, &_rfa, &_rh, &_la, &_lfa, &_lh};
    }
    std::vector<std::vector<GameObject*>*> transparentLists() override {
        return {&_raTransparent, &_rfaTransparent, &_rhTransparent,
                &_laTransparent, &_lfaTransparent, &_lhTransparent};
    }
};

}  // namespace gb::game
