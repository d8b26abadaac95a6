#pragma once

#include <vector>

namespace gb {

/// How the bus after the channels treats their sum.
struct MixBusSettings {
    /// Gain applied to the sum first. The equal-power pan already sets a lone sound in the middle 3 dB under
    /// its own level, and copies of one clip are merged and limited, so the sum of a fight has its headroom
    /// without losing more loudness here; the limiter takes the rare crowded moment.
    float gain = 1.0f;
    /// The limiter holds every sample at or below this (−1 dBFS).
    float ceiling = 0.8913f;
    /// How far ahead the limiter looks, so it is already down when a peak arrives.
    float lookAheadMs = 1.5f;
    /// Time for the limiter to come back up by about two thirds once the peak has passed.
    float releaseMs = 120.0f;
    /// The soft clip leaves everything below this alone and bends what is above it …
    float softKnee = 0.92f;
    /// … towards this, which it never passes.
    float softLimit = 0.985f;
};

/// The end of the mix: bus gain, a stereo-linked look-ahead peak limiter with smooth release, and a soft clip
/// as the last safety, so no output sample reaches full scale however many channels are added. The gain the
/// limiter applies is the running minimum of what each sample needs over the look-ahead, averaged over the
/// same window: it ramps down before a peak, reaches the needed gain exactly at the peak and never jumps.
/// Pure: tests feed it buffers.
class MixBus {
public:
    explicit MixBus(int sampleRate, const MixBusSettings& settings = {});

    /// Processes interleaved stereo in place. The output is delayed by latencyFrames().
    void process(float* stereo, int frames);
    /// Frames by which the output lags the input.
    int latencyFrames() const { return window_ - 1; }
    /// The limiter's gain at the last processed frame (1 while it does nothing).
    float limiterGain() const { return lastGain_; }
    /// Forgets every sample held for look-ahead and lets the gain go back to 1.
    void reset();
    const MixBusSettings& settings() const { return settings_; }

    /// The soft clip alone: identity below the knee, bending smoothly towards the limit above it.
    static float softClip(float x, float knee, float limit);

private:
    MixBusSettings settings_;
    int window_;
    float releaseCoefficient_;
    // Ring buffers over the look-ahead window, indexed by the same position.
    std::vector<float> delayLeft_;
    std::vector<float> delayRight_;
    std::vector<float> needed_;    // gain each held sample needs
    std::vector<float> smoothed_;  // the released minimum, averaged over the window
    int position_ = 0;
    double smoothedSum_ = 0.0;
    float released_ = 1.0f;
    float lastGain_ = 1.0f;
    int framesSinceResum_ = 0;
};

}  // namespace gb
