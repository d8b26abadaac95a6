#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace gb::game {

/// Turns a destroyed robot into a wreck that looks like one: as the fight announces it (FightEvents), its
/// pieces darken and lose their glow (the eyes go out) and are dented a little (each shape slightly
/// squashed and knocked askew); a boss's wreck also smokes for a while (WreckSmoke).
class WreckLook : public ComponentOf<WreckLook> {
public:
    /// What is left of the paint's colour and of each glow.
    float colourFactor = 0.38f;
    float glowFactor = 0.0f;
    /// Added to the roughness: burnt paint stops shining.
    float extraRoughness = 0.3f;
    /// The largest knock of a shape, in degrees, and the largest squash, as a share of its size.
    float dentDegrees = 9.0f;
    float dentSquash = 0.14f;
    /// How long a boss's wreck smokes.
    float bossSmokeSeconds = 6.0f;

    void onCreated() override;
    void onRemoved() override;
    /// Darkens and dents the robot under `robotRoot`, and lights the smoke when it is a boss.
    void makeWreck(GameObject& robotRoot);

private:
    // Wrecks are dented by a sequence of their own, not the fight's random source, so that how a wreck
    // looks never changes the fight that follows.
    std::uint32_t wrecksMade_ = 0;
};

}  // namespace gb::game
