#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace gb::game {

class SoundSource;

/// The smack of the player's fist on an enemy robot: a hand meeting a piece tagged "Enemy" plays one of its
/// clips, struck as hard as the contact was fast, then stays quiet for `lockSeconds` so a flurry of contacts
/// is one sound.
class PunchSound : public ComponentOf<PunchSound> {
public:
    /// The robot's own sound source.
    SoundSource* sound = nullptr;
    std::vector<std::string> clips{"punch"};
    float lockSeconds = 0.5f;
    /// Contact speeds (units/s) of the softest and the hardest smack: a glancing touch to a full punch.
    static constexpr float kSoftestSpeed = 8;
    static constexpr float kHardestSpeed = 35;
    bool isPunched = false;

    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(const TriggerContact& contact) override;

    void unlock();

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void hit(std::string_view otherTag, float strength);
};

}  // namespace gb::game
