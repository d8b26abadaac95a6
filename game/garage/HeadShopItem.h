#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A head card (category 0): model 0 is active from the start.
class HeadShopItem : public ComponentOf<HeadShopItem, ShopItem> {
public:
    HeadShopItem() {
        category = 0;
        configure({true, 12, false, false});
    }
};

}  // namespace gb::game
