#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gb {

/// One rendering of a clip: mono 16-bit samples at the clip's sample rate.
struct ClipVariant {
    float pitch = 1.0f;
    /// A separately rendered version of the same sound (its own noise), so a repeated hit is not the same
    /// waveform twice.
    int take = 0;
    /// How bright the rendering is, 0 (dull) … 1 (brightest).
    float brightness = 1.0f;
    std::vector<std::int16_t> samples;
    /// The length in samples of a variant made without its sound (its samples then stay empty), for a
    /// backend that only times what plays.
    std::size_t silentLength = 0;

    /// Length in samples, sounding or not.
    std::size_t length() const { return samples.empty() ? silentLength : samples.size(); }
};

/// A named sound held in memory. Clips with several variants let a source change pitch, timbre or take
/// without rendering at play time.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    bool loop = false;
    /// The clip's own playback volume (mix balance between clips), 0 … 1.
    float volume = 1.0f;
    /// Sorted by take, then increasing pitch, then brightness; never empty for a registered clip.
    std::vector<ClipVariant> variants;

    /// Index of the variant whose pitch is nearest to `pitch` among all takes (compared as ratios, so 0.5 and
    /// 2 are as far from 1).
    int nearestVariant(float pitch) const;
    /// Index of the variant to play: among the variants of take `take` (modulo the number of takes, counted
    /// in increasing take order), the one nearest in pitch, then in brightness.
    int pickVariant(float pitch, int take, float brightness) const;
    /// Number of different takes among the variants (0 for a clip without variants).
    int takeCount() const;
    /// Length of the first variant in seconds.
    float seconds() const;
};

/// A clip of `seconds` of silence, used where a sound could not be made so that callers never need a check.
AudioClip silentClip(std::string name, float seconds = 0.1f, int sampleRate = 44100);

}  // namespace gb
