#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A hands card (ItemID 2): model 0 is active from the start.
class ItemArmsShop : public ComponentOf<ItemArmsShop, ShopItem> {
public:
    ItemArmsShop() {
        ItemID = 2;
        configure({true, 12, false, false});
    }
};

}  // namespace gb::game
