#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A shoulder-weapon card (ItemID 5): none is owned at the start; buying opens the upgrade panel.
class ItemShoulderWeaponShop : public ComponentOf<ItemShoulderWeaponShop, ShopItem> {
public:
    ItemShoulderWeaponShop() {
        ItemID = 5;
        configure({false, 5, true, false});
    }
};

}  // namespace gb::game
