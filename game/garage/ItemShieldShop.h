#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// The shield card (ItemID 7): one model under "ShieldPrefs", not owned at the start; buying opens the
/// upgrade panel.
class ItemShieldShop : public ComponentOf<ItemShieldShop, ShopItem> {
public:
    ItemShieldShop() {
        ItemID = 7;
        configure({false, 0, true, true});
    }
};

}  // namespace gb::game
