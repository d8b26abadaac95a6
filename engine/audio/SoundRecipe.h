#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gb {

/// The shape of an oscillator.
enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// A value that moves from `from` to `to` over `time` seconds and then holds; a plain number in a recipe
/// is a value that does not move.
struct Sweep {
    float from = 0.0f;
    float to = 0.0f;
    float time = 0.0f;
    /// Exponential sweeps move by equal ratios per second, which is how pitch and cutoff sweeps are heard.
    bool exponential = true;
    float at(float t) const;
};

/// A one-pole filter cascaded `poles` times (6 dB per octave each), with a cutoff in Hz that may sweep.
struct FilterSpec {
    Sweep cutoff;
    int poles = 1;
};

/// Attack, hold, decay, sustain, release. Decay and release are exponential, reaching −40 dB at their time.
struct Envelope {
    float attack = 0.002f;
    float hold = 0.0f;
    float decay = 0.2f;
    float sustain = 0.0f;
    float release = 0.05f;
};

/// A slow periodic wobble: tremolo on loudness, vibrato on pitch (depth as a fraction of the frequency).
struct Wobble {
    float rate = 0.0f;
    float depth = 0.0f;
};

/// Frequency modulation by a sine at `ratio` × the carrier frequency, with an index that may sweep;
/// inharmonic ratios give bells and metal.
struct FmSpec {
    float ratio = 1.0f;
    Sweep index;
};

/// The same layer again after `interval` seconds, `count` times in all, each time × `gainStep` louder and
/// × `pitchStep` higher: arpeggios, alarms, rattles.
struct Repeat {
    int count = 1;
    float interval = 0.0f;
    float gainStep = 1.0f;
    float pitchStep = 1.0f;
};

/// One voice of a sound: an oscillator shaped by an envelope, filtered, driven and mixed in at `gain`.
struct SoundLayer {
    Wave wave = Wave::Sine;
    /// Hz. For noise it is the rate at which new random values are drawn (0 = white noise).
    Sweep freq{440.0f, 440.0f, 0.0f, true};
    float duty = 0.5f;
    float start = 0.0f;
    /// Seconds the note is held before its release; negative holds it to the end of the sound.
    float gate = -1.0f;
    Envelope envelope;
    float gain = 1.0f;
    std::optional<FilterSpec> lowpass;
    std::optional<FilterSpec> highpass;
    /// Soft clipping: 0 is clean, larger is dirtier.
    float drive = 0.0f;
    Wobble tremolo;
    Wobble vibrato;
    std::optional<FmSpec> fm;
    Repeat repeat;
};

/// A sound described as data: layers mixed, filtered and normalised. Its name is its file's name.
struct SoundRecipe {
    std::string name;
    float duration = 0.5f;
    bool loop = false;
    /// Playback volume of the clip in the game's mix, 0 … 1; the rendering itself is normalised to `peakDb`.
    float gain = 1.0f;
    float peakDb = -1.0f;
    std::uint32_t seed = 1;
    /// A loop crossfades its last `crossfade` seconds into its start, so it wraps without a click.
    float crossfade = 0.05f;
    std::vector<float> pitchVariants{1.0f};
    /// Renderings at each pitch with noise of their own (seed + take): the same hit twice is not the same
    /// samples twice.
    int takes = 1;
    /// Brightness factors to render at each pitch and take: 1 is the sound as written, lower is duller (a
    /// softer blow). Sorted, in 0.2 … 1.
    std::vector<float> brightness{1.0f};
    std::vector<SoundLayer> layers;
    std::optional<FilterSpec> lowpass;
    std::optional<FilterSpec> highpass;
    float drive = 0.0f;
};

/// Most renderings one recipe may ask for (pitches × takes × brightness factors): enough for every hit to
/// differ, few enough that the bank renders at start-up in well under a second.
constexpr std::size_t kMaxRenderings = 48;

/// Reads a recipe from JSON text, checking every field. Every fault is added to `faults` as a message that
/// names `source` (the file) and the field, e.g. "hit.json: field 'layers[1].envelope.decay': -1 is outside
/// 0 … 20"; a recipe with any gives nothing.
std::optional<SoundRecipe> parseSoundRecipeText(const std::string& text, const std::string& name,
                                                const std::string& source, std::vector<std::string>& faults);

}  // namespace gb
