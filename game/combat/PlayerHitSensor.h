#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gb::game {

class PlayerHealth;

/// A hit sensor on a part of the player's robot: a contact faster than 15 shows a spark where the other
/// object is (unless it is the robot's own piece) and is handed to PlayerHealth as damage.
class PlayerHitSensor : public ComponentOf<PlayerHitSensor> {
public:
    /// Contacts at this speed or slower are not hits.
    static constexpr float kMinHitSpeed = 15;
    /// Seconds a hit effect stays.
    static constexpr float kVfxSeconds = 0.3f;

    /// On the root of the same robot, so it goes only with this sensor.
    PlayerHealth* playerHealth = nullptr;
    // Shown now and hidden by a delayed call; an effect removed in between is simply not shown again.
    Ref<GameObject> handHitEffect;
    Ref<GameObject> bulletHitEffect;

    void onCreated() override;
    void onCollisionEnter(const Collision& collision) override;

    /// Shows `vfx` afresh at `at`'s position and hides it after kVfxSeconds.
    void showHitEffect(const GameObject& at, GameObject* vfx);
    void hideHitEffects();

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;
};

}  // namespace gb::game
