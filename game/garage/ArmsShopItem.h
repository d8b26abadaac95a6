#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A hands card (category 2): model 0 is active from the start.
class ArmsShopItem : public ComponentOf<ArmsShopItem, ShopItem> {
public:
    ArmsShopItem() {
        category = 2;
        configure({true, 12, false, false});
    }
};

}  // namespace gb::game
