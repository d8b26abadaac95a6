#pragma once

#include "app/BotContext.h"

namespace gb::app {

/// Raises the shield when a blow or a shot is about to land.
class BotShield {
public:
    void update(BotContext& context);
};

}  // namespace gb::app
