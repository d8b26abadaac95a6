#pragma once

#include "app/BotContext.h"

namespace gb::app {

/// Fires the shoulder weapon's plasma at the nearest enemy whenever it is charged.
class BotPlasma {
public:
    void update(BotContext& context);
};

}  // namespace gb::app
