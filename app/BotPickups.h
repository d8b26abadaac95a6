#pragma once

#include "app/BotContext.h"
#include "engine/core/Ref.h"

namespace gb::game {
class Pickup;
}

namespace gb::app {

/// Goes for a pickup when the robot runs low: a shown health pickup when its health is low, a charge
/// pickup when its battery is, running over it with the stick instead of fighting on.
class BotPickups {
public:
    /// The share of full health (or charge) below which the bot fetches a pickup that restores it.
    float lowShare = 0.45f;

    void update(BotContext& context);

private:
    /// The nearest shown pickup that gives what the robot lacks, or null.
    game::Pickup* choose(const BotContext& context) const;

    Ref<game::Pickup> goal_;
};

}  // namespace gb::app
