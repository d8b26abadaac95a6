#pragma once

#include "engine/audio/AudioSystem.h"

namespace gb {

class Engine;
class Random;

/// How a sound that repeats (a hit, a step, a shot) is played this time, so that no two in a row are one
/// waveform: one of the clip's takes drawn at random, a pitch a little off its own, and for a struck sound
/// the volume and brightness of how hard it was struck (a softer blow is quieter and duller).
struct SoundVariation {
    /// The pitch is drawn within ± this much of 1.
    static constexpr float kPitchSpread = 0.05f;
    /// Volume and brightness of the softest strike (strength 0); the hardest (1) plays at 1 and 1.
    static constexpr float kSoftestVolume = 0.4f;
    static constexpr float kSoftestBrightness = 0.6f;
    /// Takes are drawn from 0 … kTakeDraw − 1 and wrap around the clip's own count; 840 is a multiple of
    /// every count from 1 to 8, so each take of any clip is as likely as the others.
    static constexpr int kTakeDraw = 840;

    /// A one-shot struck with `strength` 0 … 1 (clamped), at `volumeScale` for the hardest strike.
    static OneShotSettings struck(Random& random, float strength, float volumeScale = 1.0f);
    /// The same, drawn from the run's sound stream.
    static OneShotSettings struck(Engine& engine, float strength, float volumeScale = 1.0f);
    /// The run's stream for what sounds draw (takes, pitches, which of a list of clips): apart from the
    /// engine's random source, so that no sound changes the fight a seed plays, with or without a mixer.
    /// It starts from the engine source's state the first time it is asked for (so it follows the seed),
    /// without drawing from it.
    static Random& random(Engine& engine);
    /// Where `speed` lies between the speed of the softest strike that sounds and the hardest, 0 … 1.
    static float strength(float speed, float softSpeed, float hardSpeed);
};

}  // namespace gb
