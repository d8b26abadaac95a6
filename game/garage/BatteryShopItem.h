#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A battery card (category 6): model 0 is active from the start; buying opens the upgrade panel.
class BatteryShopItem : public ComponentOf<BatteryShopItem, ShopItem> {
public:
    BatteryShopItem() {
        category = 6;
        configure({true, 6, true, false});
    }
};

}  // namespace gb::game
