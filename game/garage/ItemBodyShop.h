#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A body card (ItemID 1): model 0 is active from the start.
class ItemBodyShop : public ComponentOf<ItemBodyShop, ShopItem> {
public:
    ItemBodyShop() {
        ItemID = 1;
        configure({true, 12, false, false});
    }
};

}  // namespace gb::game
