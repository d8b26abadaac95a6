#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A head card (ItemID 0): model 0 is active from the start.
class ItemHadShop : public ComponentOf<ItemHadShop, ShopItem> {
public:
    ItemHadShop() {
        ItemID = 0;
        configure({true, 12, false, false});
    }
};

}  // namespace gb::game
