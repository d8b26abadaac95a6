#pragma once

#include "app/BotContext.h"

namespace gb::app {

/// Uses a fitted gun: takes it in hand when the enemy is at range and fires, and goes back to the fists up
/// close.
class BotGun {
public:
    void update(BotContext& context);
};

}  // namespace gb::app
