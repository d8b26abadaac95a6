#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A shoulder-weapon card (category 5): none is owned at the start; buying opens the upgrade panel.
class ShoulderWeaponShopItem : public ComponentOf<ShoulderWeaponShopItem, ShopItem> {
public:
    ShoulderWeaponShopItem() {
        category = 5;
        configure({false, 5, true, false});
    }
};

}  // namespace gb::game
