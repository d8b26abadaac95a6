#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gb {

/// One rendering of a clip at a given pitch: mono 16-bit samples at the clip's sample rate.
struct ClipVariant {
    float pitch = 1.0f;
    std::vector<std::int16_t> samples;
};

/// A named sound held in memory. Clips with several variants let a source change pitch without resampling at
/// play time: the variant nearest to the asked pitch is the one that plays.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    bool loop = false;
    /// The clip's own playback volume (mix balance between clips), 0 … 1.
    float volume = 1.0f;
    /// Sorted by increasing pitch; never empty for a registered clip.
    std::vector<ClipVariant> variants;

    /// Index of the variant whose pitch is nearest to `pitch` (compared as ratios, so 0.5 and 2 are as far
    /// from 1).
    int nearestVariant(float pitch) const;
    /// Length of the first variant in seconds.
    float seconds() const;
};

/// A clip of `seconds` of silence, used where a sound could not be made so that callers never need a check.
AudioClip silentClip(std::string name, float seconds = 0.1f, int sampleRate = 44100);

}  // namespace gb
