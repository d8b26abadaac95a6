#pragma once

#include "app/BotContext.h"

#include <glm/vec2.hpp>

namespace gb::ui {
class Button;
}

namespace gb::app {

/// Raises the shield when a blow or a shot is about to land: an enemy in its reach swinging, an enemy gun
/// firing with its barrel on the robot, or an enemy bullet flying at it. It taps the on-screen button like a
/// person, when the button shows it is charged and nothing covers it.
class BotShield {
public:
    void update(BotContext& context);

private:
    /// Whether a hit is coming, as the bot sees the fight at a look.
    static bool hitComing(const BotContext& context);

    const ui::Button* button_ = nullptr;
    bool searched_ = false;
    bool fingerDown_ = false;
    glm::vec2 fingerAt_{0};
};

}  // namespace gb::app
