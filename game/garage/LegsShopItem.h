#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A legs card (category 3): model 0 is active from the start.
class LegsShopItem : public ComponentOf<LegsShopItem, ShopItem> {
public:
    LegsShopItem() {
        category = 3;
        configure({true, 12, false, false});
    }
};

}  // namespace gb::game
