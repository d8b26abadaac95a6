#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A battery card (ItemID 6): model 0 is active from the start; buying opens the upgrade panel.
class ItemBattaryShop : public ComponentOf<ItemBattaryShop, ShopItem> {
public:
    ItemBattaryShop() {
        ItemID = 6;
        configure({true, 6, true, false});
    }
};

}  // namespace gb::game
