#pragma once

#include "engine/audio/MixBus.h"

#include <cstdint>
#include <vector>

namespace gb {

/// What a mixer channel plays: mono 16-bit samples it borrows (the owner keeps them alive and unchanged
/// while the channel plays them), how fast and how loud.
struct MixerSound {
    const std::int16_t* samples = nullptr;
    std::size_t length = 0;
    /// Sample rate of the samples; the mixer resamples to its own.
    int sampleRate = 44100;
    bool loop = false;
    /// Playback speed on top of the sample-rate conversion (1 as rendered, 2 an octave up).
    float rate = 1.0f;
    float volume = 1.0f;
    float left = 0.70710678f;
    float right = 0.70710678f;
    int fadeInMs = 0;
};

/// The game's software mixer: channels of mono clips with gain, pan, speed, loop, fades and pause, summed in
/// float into stereo and sent through the MixBus. Changes of gain glide over a few milliseconds so a moving
/// sound never clicks. Pure: it knows no device, so the device callback and the offline writer render from
/// the same code.
class Mixer {
public:
    Mixer(int channelCount, int sampleRate, const MixBusSettings& bus = {});

    int sampleRate() const { return sampleRate_; }
    int channelCount() const { return static_cast<int>(voices_.size()); }

    /// Starts a sound on a channel from its beginning, replacing what it played.
    void start(int channel, const MixerSound& sound);
    /// Stops a channel at once, or fading out over `fadeOutMs`.
    void stop(int channel, int fadeOutMs);
    /// The channel's volume and placement gains, glided to.
    void setMix(int channel, float volume, float left, float right);
    /// The channel's playback speed.
    void setRate(int channel, float rate);
    /// Holds or releases one channel, or every channel with −1.
    void pause(int channel, bool paused);
    /// True while the channel has sound left (a held channel too).
    bool busy(int channel) const;

    /// Mixes `frames` frames of interleaved stereo into `stereo` (overwritten), −1 … 1 and never full scale.
    void render(float* stereo, int frames);
    /// The same as 16-bit interleaved stereo.
    void render(std::int16_t* stereo, int frames);

    MixBus& bus() { return bus_; }

private:
    struct Voice {
        MixerSound sound;
        bool active = false;
        bool paused = false;
        double position = 0.0;
        double step = 1.0;  // source samples per output frame
        float volume = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        float targetLeft = 0.0f;  // volume × placement
        float targetRight = 0.0f;
        float fade = 1.0f;
        float fadeStep = 0.0f;  // per frame; negative while fading out
    };

    bool valid(int channel) const { return channel >= 0 && channel < channelCount(); }
    void mixVoice(Voice& voice, float* stereo, int frames);
    double stepFor(const MixerSound& sound) const;
    int fadeFrames(int ms) const;

    int sampleRate_;
    float glide_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    MixBus bus_;
};

/// −1 … 1 as 16-bit PCM (rounded, never past ±32767).
std::int16_t toPcm16(float sample);

}  // namespace gb
