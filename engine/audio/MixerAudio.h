#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gb {

/// How the device is opened.
struct DeviceSettings {
    int channels = 24;
    /// Device name as SDL lists it; empty for the system's default output.
    std::string device;
    /// Frames per device buffer: smaller answers sooner, larger survives a busy frame.
    int bufferFrames = 1024;
};

/// The game's own mix (Mixer and its MixBus) behind the AudioSystem bookkeeping. It either feeds an SDL audio
/// device, whose callback renders from the mixer while the game side changes it under the device's lock, or
/// has no device and is rendered by the caller (the game loop, for a recording of the fight): both go through
/// the same channels, bus and limiter.
class MixerAudio final : public AudioSystem {
public:
    /// Opens SDL's audio device, or returns nullptr with the reason in `error` and SDL's audio left as found.
    static std::unique_ptr<MixerAudio> open(const DeviceSettings& settings, Log& log, std::string& error);
    /// A mixer without a device, rendered by render().
    static std::unique_ptr<MixerAudio> offline(Log& log, int channels = 24, int sampleRate = 44100);
    /// Stops every channel and closes the device.
    ~MixerAudio() override;

    int sampleRate() const override { return mixer_.sampleRate(); }
    bool audible() const override;
    /// A recording and every device hear every sample (SDL's disk driver writes them to a file); only the
    /// dummy driver, which plays nowhere, needs no more than the clips' lengths.
    bool needsSamples() const override { return deviceId_ == 0 || driver_ != "dummy"; }
    std::string_view backendName() const override { return deviceId_ != 0 ? "mixer" : "offline-mixer"; }
    /// Name of the SDL audio driver in use ("pulseaudio", "alsa", "dummy" …), empty without a device.
    const std::string& driver() const { return driver_; }
    /// Makes the backend put SDL's audio-driver hint back to its default when it closes.
    void resetDriverHintOnClose() { resetHint_ = true; }

    /// Without a device: mixes the next `frames` frames as 16-bit interleaved stereo, appended to `out`.
    void render(std::vector<std::int16_t>& out, int frames);

protected:
    void deviceStart(int channel, const VoiceStart& start) override;
    void deviceStop(int channel, int fadeOutMs) override;
    void deviceSetMix(int channel, const VoiceMix& mix) override;
    void deviceSetRate(int channel, float rate) override;
    void devicePause(int channel, bool paused) override;
    bool deviceBusy(int channel) const override;

private:
    MixerAudio(int channels, int sampleRate, Log& log);
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void lock() const;
    void unlock() const;

    Mixer mixer_;
    std::uint32_t deviceId_ = 0;
    std::string driver_;
    bool resetHint_ = false;
};

}  // namespace gb
