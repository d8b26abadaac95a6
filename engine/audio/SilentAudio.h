#pragma once

#include "engine/audio/AudioSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace gb {

/// One sound the silent backend was asked to start.
struct PlayRecord {
    std::string clip;
    int channel = -1;
    float volume = 0.0f;  ///< Mixing volume at the start, everything multiplied.
    float pitch = 1.0f;   ///< Pitch of the variant that was chosen.
    bool loop = false;
    int take = 0;  ///< Take of the variant that was chosen.
    float brightness = 1.0f;
    float rate = 1.0f;                    ///< Resampling of the variant: the pitch heard is pitch × rate.
    float left = VoiceMix::kCentreGain;   ///< Placement's gain of the left output at the start.
    float right = VoiceMix::kCentreGain;  ///< … and of the right.
    /// Asked for while a copy of the clip had just started, and heard as that copy rather than started.
    bool merged = false;
};

/// A backend that plays nothing but keeps time as if it did: each channel runs for the length of its clip,
/// advanced by update(). Used with --headless and in tests, which read back what was played.
class SilentAudio final : public AudioSystem {
public:
    /// A silent mixer of `channelCount` channels whose clips are timed at `sampleRate`.
    explicit SilentAudio(Log& log, int channelCount = 24, int sampleRate = 44100);
    ~SilentAudio() override;

    int sampleRate() const override { return sampleRate_; }
    bool audible() const override { return false; }
    std::string_view backendName() const override { return "silent"; }

    /// Every sound asked for so far, oldest first: each one started, and each one folded into a copy of its
    /// clip that had just started (merged), so a test sees every sound the game asked for.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    /// How many times a clip was asked for (started or merged).
    int playCount(std::string_view clip) const;
    /// The latest start of a clip, or nullptr when it never started.
    const PlayRecord* lastPlay(std::string_view clip) const;
    void clearPlays() { plays_.clear(); }
    /// True while the device side holds its channels (pauseAll without resumeAll).
    bool deviceHeld() const { return held_; }

protected:
    void deviceStart(int channel, const VoiceStart& start) override;
    void deviceStop(int channel, int fadeOutMs) override;
    void deviceSetMix(int channel, const VoiceMix& mix) override;
    void deviceSetRate(int channel, float rate) override;
    void deviceMerged(int channel, const VoiceStart& asked) override;
    void devicePause(int channel, bool paused) override;
    bool deviceBusy(int channel) const override;
    void deviceAdvance(float seconds) override;

private:
    struct Voice {
        bool active = false;
        bool loop = false;
        bool paused = false;
        double remaining = 0.0;  // seconds left; ignored while looping
        float volume = 0.0f;
        float rate = 1.0f;
    };

    int sampleRate_;
    std::vector<Voice> voices_;
    std::vector<PlayRecord> plays_;
    bool held_ = false;
};

}  // namespace gb
