#pragma once

#include "game/garage/ShopItem.h"

namespace gb::game {

/// A body card (category 1): model 0 is active from the start.
class BodyShopItem : public ComponentOf<BodyShopItem, ShopItem> {
public:
    BodyShopItem() {
        category = 1;
        configure({true, 12, false, false});
    }
};

}  // namespace gb::game
