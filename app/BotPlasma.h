#pragma once

#include "app/BotContext.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace gb {
class GameObject;
namespace ui {
class Button;
}
}  // namespace gb

namespace gb::app {

/// Fires the shoulder weapon's plasma at the enemy the bot fights whenever it is charged: it taps the PLASMA
/// button, takes a moment to find the enemy's target marker in the slowed fight, and taps it, as a person
/// would. An aim that cannot be finished (the enemy fell meanwhile, its marker is off screen) is cancelled
/// with the aiming panel's close button.
class BotPlasma {
public:
    /// Farther than this a shot takes long enough to fly that the enemy has walked off its aim point (m).
    float range = 14.0f;
    /// Nearer than this it is in a clinch: aiming lets go of the attack, and there its fists do more.
    float closeRange = 2.5f;

    void update(BotContext& context);

private:
    enum class Step { Watch, AwaitAim, AwaitShot };
    /// Puts a finger down on `object`'s centre now; it lifts on the next frame.
    void tap(BotContext& context, const GameObject& object);
    void cancelAim(BotContext& context);

    Step step_ = Step::Watch;
    /// Unscaled seconds when the current step began: aiming runs in slow motion, a person's eye does not.
    double stepStart_ = 0;
    bool fingerDown_ = false;
    glm::vec2 fingerAt_{0};
    const ui::Button* button_ = nullptr;
    bool buttonSought_ = false;
    /// The frame the PLASMA button was last seen appearing (0 while it is away).
    std::uint64_t buttonShownAt_ = 0;
};

}  // namespace gb::app
