#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace gb {
class Body;
}

namespace gb::game {

class ComboMeter;
class PlayerHealth;
class SoundSource;

/// A pickup floating in the arena: hidden and inert until its delay has passed, then taken once by the
/// player's robot running into it. Its own tag says what it gives ("EnergyBoost" a full battery,
/// "HealthBoost" full health, "CoinsBoost" coins, "BulletBoost" a full magazine); taking it shows the good
/// slide, plays its sound and effect, and the pickup is gone a few seconds later. A broken or discharged
/// robot cannot take one, nor a robot without a gun bullets; such a pickup stays for later.
class Pickup : public ComponentOf<Pickup> {
public:
    /// Seconds from taking to removal, while the effect plays.
    static constexpr float kRemoveSeconds = 3.0f;

    /// The visible sphere and the effect shown when taken: the pickup's own children.
    GameObject* sphere = nullptr;
    GameObject* effect = nullptr;
    /// Seconds after the fight's start before the pickup shows.
    float enabledTime = 0;
    int coins = 20;
    /// The player's robot and the fight's combo meter; found in the scene when not set up.
    Ref<PlayerHealth> playerHealth;
    Ref<ComboMeter> comboMeter;
    std::string clip = "pickup";

    /// Takes its trigger, tag and sound, hides itself and schedules "EnableSphere".
    void onFirstUpdate() override;
    void onTriggerEnter(const TriggerContact& contact) override;

    /// Shows the sphere and opens the trigger.
    void enableSphere();
    /// Gives what the pickup holds, if it can be given now; then the pickup is used up.
    void addBoost();
    /// Whether the player's robot can take it now.
    bool canTake() const;
    bool isEnabled() const { return enabled_; }
    bool isTaken() const { return taken_; }

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void give();
    PlayerHealth* player() const;

    Body* trigger_ = nullptr;
    SoundSource* sound_ = nullptr;
    std::string kind_;
    bool enabled_ = false;
    bool taken_ = false;
};

}  // namespace gb::game
