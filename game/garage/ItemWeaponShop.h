#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A hand-weapon card (ItemID 4): none is owned at the start.
class ItemWeaponShop : public ComponentOf<ItemWeaponShop, ShopItem> {
public:
    ItemWeaponShop() {
        ItemID = 4;
        configure({false, 14, false, false});
    }
};

}  // namespace gb::game
