#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

#include <cstdint>
#include <vector>

namespace gb {

/// Renders sound recipes into clips. Deterministic: the same recipe, pitch and rate give the same samples on
/// every machine (noise comes from the recipe's seed, never from the real random source).
class SoundSynth {
public:
    explicit SoundSynth(int sampleRate = 44100) : sampleRate_(sampleRate) {}
    int sampleRate() const { return sampleRate_; }

    /// The sound at one pitch factor (every oscillator and filter scaled), normalised to the recipe's peak.
    /// `take` gives the noise a seed of its own (the recipe's seed + take) and, above 0, shifts each layer by
    /// up to 3 ms and 1.5 dB, as a second recording would differ; a `brightness` below 1 dulls the
    /// mix with a low-pass that closes as it falls (off at 1, about 3 kHz at 0.6).
    std::vector<std::int16_t> render(const SoundRecipe& recipe, float pitch = 1.0f, int take = 0,
                                     float brightness = 1.0f) const;
    /// Cutoff in Hz of the dulling low-pass at `brightness`; none (0) at 1.
    static float brightnessCutoff(float brightness);
    /// The clip with one variant per take, pitch and brightness in the recipe (ordered so), ready for
    /// AudioSystem::addClip.
    AudioClip renderClip(const SoundRecipe& recipe) const;
    /// The same clip without its samples: its name, loop, volume, variants and their lengths, at no cost.
    AudioClip silentClipOf(const SoundRecipe& recipe) const;
    /// Samples in a rendering of the recipe.
    std::size_t lengthOf(const SoundRecipe& recipe) const;

private:
    void renderLayer(const SoundLayer& layer, std::uint32_t seed, int layerIndex, float pitch,
                     std::vector<float>& mix) const;

    int sampleRate_;
};

}  // namespace gb
