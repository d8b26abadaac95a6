#pragma once

#include "app/BotContext.h"

#include <glm/vec2.hpp>

#include <optional>

namespace gb::game {
class FightCamera;
class PlayerGun;
}  // namespace gb::game

namespace gb::app {

/// Uses a fitted gun: takes it in hand when the enemy is at range and fires, and goes back to the fists up
/// close or when the magazine is empty. It aims the way a person with this control scheme would: the robot
/// faces where the camera looks, so it turns the camera with a finger drag until the barrel points at the
/// enemy, and holds the attack while it does. The switch buttons are tapped through the touch screen.
class BotGun {
public:
    /// Closer than this (pelvis to pelvis, m) the fists take over; farther than `gunRange` the gun again.
    float fistsRange = 2.4f;
    float gunRange = 3.6f;
    /// Beyond this it walks toward the enemy while it aims.
    float walkRange = 18.0f;

    void update(BotContext& context);
    /// Whether a loaded gun is fitted (known from the first update on).
    bool loaded() const;

private:
    void find(BotContext& context);
    void tap(BotContext& context, const char* button);
    void playTap(BotContext& context);
    void aim(BotContext& context);
    void drag(BotContext& context, float units);
    void lift(BotContext& context);

    bool searched_ = false;
    const game::PlayerGun* gun_ = nullptr;
    const game::FightCamera* camera_ = nullptr;
    /// The barrel's heading relative to the pelvis, as the shooting pose holds it (degrees, smoothed).
    std::optional<float> barrelOffset_;
    double nextSwitch_ = 0;
    /// A tap under way: down this frame, up the next.
    std::optional<glm::vec2> tapAt_;
    bool tapDown_ = false;
    bool fingerDown_ = false;
    glm::vec2 fingerAt_{0};
};

}  // namespace gb::app
