#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A legs card (ItemID 3): model 0 is active from the start.
class ItemLegsShop : public ComponentOf<ItemLegsShop, ShopItem> {
public:
    ItemLegsShop() {
        ItemID = 3;
        configure({true, 12, false, false});
    }
};

}  // namespace gb::game
