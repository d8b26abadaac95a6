#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <string>

namespace gb::game {

class SoundSource;

/// The drop hammer: something entering its trigger (the trap's own parts aside) lets the head fall onto the
/// floor under it and rise again; it then rests, and only a new entry after the rest swings it again, at
/// most once per `busySeconds`. The head is a kinematic body tagged "MolotA4", which takes a twentieth of
/// the full health of any robot it lands on per unit of hit weight.
class HammerTrap : public ComponentOf<HammerTrap> {
public:
    /// The falling head, a child of the trap moved in the trap's frame.
    GameObject* head = nullptr;
    glm::vec3 raisedPosition{0, 3.4f, 0};
    glm::vec3 strikePosition{0, 0.6f, 0};
    float fallSeconds = 0.2f;
    float holdSeconds = 0.15f;
    float riseSeconds = 0.55f;
    /// Seconds from a swing until the next may start ("AllowPunch").
    float busySeconds = 1.0f;
    bool isPunchAllowed = true;
    SoundSource* sound = nullptr;
    std::string slamClip = "hammer";

    void onFirstUpdate() override;
    void onTriggerEnter(const TriggerContact& contact) override;
    void onPhysicsStep() override;

    /// Starts a swing and rests until "AllowPunch".
    void swing();
    void allowPunch();
    bool isSwinging() const { return swinging_; }
    /// The head's place `t` seconds into a swing that started at `from`.
    glm::vec3 headPositionAt(glm::vec3 from, float t) const;
    float swingSeconds() const { return fallSeconds + holdSeconds + riseSeconds; }

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    bool swinging_ = false;
    bool slammed_ = false;
    float elapsed_ = 0;
    glm::vec3 from_{0};
};

}  // namespace gb::game
