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
    std::vector<std::int16_t> render(const SoundRecipe& recipe, float pitch = 1.0f) const;
    /// The clip with one variant per pitch in the recipe, ready for AudioSystem::addClip.
    AudioClip renderClip(const SoundRecipe& recipe) const;
    /// The same clip with silent samples: its name, length, loop, volume and variants, without the cost.
    AudioClip silentClipOf(const SoundRecipe& recipe) const;
    /// Samples in a rendering of the recipe.
    std::size_t lengthOf(const SoundRecipe& recipe) const;

private:
    void renderLayer(const SoundRecipe& recipe, const SoundLayer& layer, int layerIndex, float pitch,
                     std::vector<float>& mix) const;

    int sampleRate_;
};

}  // namespace gb
