#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// The shield card (category 7): one model under "ShieldPrefs", not owned at the start; buying opens the
/// upgrade panel.
class ShieldShopItem : public ComponentOf<ShieldShopItem, ShopItem> {
public:
    ShieldShopItem() {
        category = 7;
        configure({false, 0, true, true});
    }
};

}  // namespace gb::game
