#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A hand-weapon card (category 4): none is owned at the start.
class HandWeaponShopItem : public ComponentOf<HandWeaponShopItem, ShopItem> {
public:
    HandWeaponShopItem() {
        category = 4;
        configure({false, 14, false, false});
    }
};

}  // namespace gb::game
