#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace gb {
class Body;
}

namespace gb::game {

/// The rotating trap: something entering its trigger (its own parts aside) sets the arms sweeping round the
/// hub for `busySeconds`, then they come to rest and the next entry starts them again. The arms are
/// kinematic bodies that shove what they meet; one of them, tagged "Hurt", knocks down any robot whose
/// knockdown sensor it sweeps through, and is switched on only while the trap turns.
class RotatingTrap : public ComponentOf<RotatingTrap> {
public:
    /// The turning parts, children of the trap, placed round its up axis as they were built.
    std::vector<GameObject*> arms;
    /// The knockdown volume among them (its body is live only while turning).
    Body* hurtVolume = nullptr;
    float degreesPerSecond = 320;
    /// Seconds to reach full speed, and to stop.
    float spinUpSeconds = 0.25f;
    float busySeconds = 2.0f;
    bool isRotatingAllowed = true;
    /// The arms are turning.
    bool rotating = false;

    /// Takes the arms' built places as the rest pose.
    void onFirstUpdate() override;
    void onTriggerEnter(const TriggerContact& contact) override;
    void onPhysicsStep() override;

    void startRotation();
    void allowRotation();
    /// Degrees turned since the fight began.
    float angle() const { return angle_; }
    float speed() const { return speed_; }

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    struct Rest {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Rest> rest_;
    float angle_ = 0;
    float speed_ = 0;
};

}  // namespace gb::game
