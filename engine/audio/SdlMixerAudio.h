#pragma once

#include "engine/audio/AudioSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace gb {

/// How the SDL_mixer backend opens its device.
struct SdlMixerSettings {
    int channels = 24;
    /// Device name as SDL lists it; empty for the system's default output.
    std::string device;
    /// Frames per mixing buffer: smaller answers sooner, larger survives a busy frame.
    int bufferFrames = 1024;
};

/// Plays clips through SDL_mixer: every clip variant becomes a Mix_Chunk over PCM this backend owns, and
/// the mixing channels of AudioSystem are SDL_mixer's channels one to one. It owns SDL's audio subsystem
/// while it lives; only one can be open at a time, because SDL_mixer has a single device.
class SdlMixerAudio final : public AudioSystem {
public:
    /// Opens the device, or returns nullptr with the reason in `error` and SDL's audio left as it was found.
    static std::unique_ptr<SdlMixerAudio> open(const SdlMixerSettings& settings, Log& log,
                                               std::string& error);
    /// Stops every channel, frees the chunks and closes the device.
    ~SdlMixerAudio() override;

    int sampleRate() const override { return frequency_; }
    bool audible() const override;
    std::string_view backendName() const override { return "sdl-mixer"; }
    /// Name of the SDL audio driver in use ("pulseaudio", "alsa", "dummy" …).
    const std::string& driver() const { return driver_; }
    /// Makes the backend put SDL's audio-driver hint back to its default when it closes.
    void resetDriverHintOnClose() { resetHint_ = true; }

protected:
    void deviceStart(int channel, const VoiceStart& start) override;
    void deviceStop(int channel, int fadeOutMs) override;
    void deviceSetMix(int channel, const VoiceMix& mix) override;
    void devicePause(int channel, bool paused) override;
    bool deviceBusy(int channel) const override;
    void deviceClipAdded(int clipIndex) override;

private:
    struct Chunk {
        std::vector<std::int16_t> pcm;  // interleaved for the device's channel count
        Mix_Chunk* chunk = nullptr;
    };

    SdlMixerAudio(const SdlMixerSettings& settings, Log& log, int frequency, int outputChannels,
                  std::string driver);
    void freeChunks(std::vector<Chunk>& chunks);

    int frequency_;
    int outputChannels_;
    std::string driver_;
    bool resetHint_ = false;
    std::vector<std::vector<Chunk>> chunks_;  // [clip][variant]
};

}  // namespace gb
