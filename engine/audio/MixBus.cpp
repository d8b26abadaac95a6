/*
 * Scales interleaved stereo, limits its peaks and bends what is left near full scale. For each
 * frame, process() stores the input in ring buffers, derives one gain for both sides from what
 * they hold, and applies it to the oldest frame. The rings and the running gain state carry over
 * between calls, so a stream may be split into blocks of different sizes; reset() returns them to
 * silence and unity gain.
 */
#include "engine/audio/MixBus.h"

#include <algorithm>
#include <cmath>

namespace gb {

namespace {

// The running sum of the averaging window drifts by rounding; it is added up afresh this often.
constexpr int kResumFrames = 4096;

float finiteOrZero(float x) {
    return std::isfinite(x) ? x : 0.0f;
}

}  // namespace

MixBus::MixBus(int sampleRate, const MixBusSettings& settings) : settings_(settings) {
    const float rate = static_cast<float>(std::max(1, sampleRate));
    window_ = std::max(1, static_cast<int>(std::lround(settings_.lookAheadMs * 0.001f * rate)));
    const float releaseFrames = std::max(1.0f, settings_.releaseMs * 0.001f * rate);
    // Share of the remaining way to 1 regained per frame: 120 ms at 44100 Hz is 5292 frames, so
    // each closes about 1/5292 of the gap.
    releaseCoefficient_ = 1.0f - std::exp(-1.0f / releaseFrames);
    reset();
}

void MixBus::reset() {
    const auto n = static_cast<std::size_t>(window_);
    delayLeft_.assign(n, 0.0f);
    delayRight_.assign(n, 0.0f);
    needed_.assign(n, 1.0f);
    smoothed_.assign(n, 1.0f);
    position_ = 0;
    // Must equal the sum of smoothed_, here window_ ones, because process() only adds the change
    // of one slot.
    smoothedSum_ = static_cast<double>(window_);
    released_ = 1.0f;
    lastGain_ = 1.0f;
    framesSinceResum_ = 0;
}

float MixBus::softClip(float x, float knee, float limit) {
    const float magnitude = std::fabs(x);
    if (magnitude <= knee) return x;
    const float room = limit - knee;
    // The slope is 1 at the knee, so the curve joins without a corner: with knee 0.92 and limit
    // 0.985, 1.0 becomes about 0.975.
    const float bent = knee + room * std::tanh((magnitude - knee) / room);
    return std::copysign(bent, x);
}

void MixBus::process(float* stereo, int frames) {
    const float ceiling = settings_.ceiling;
    const float inverseWindow = 1.0f / static_cast<float>(window_);
    for (int f = 0; f < frames; ++f) {
        // Checked after the gain, so an overflowing product is caught too; an infinity times its
        // needed gain of 0 would be NaN.
        const float left = finiteOrZero(stereo[2 * f] * settings_.gain);
        const float right = finiteOrZero(stereo[2 * f + 1] * settings_.gain);
        const float peak = std::max(std::fabs(left), std::fabs(right));
        const auto at = static_cast<std::size_t>(position_);
        delayLeft_[at] = left;
        delayRight_[at] = right;
        // A peak of 1.7826 under a ceiling of 0.8913 needs 0.5.
        needed_[at] = peak > ceiling ? ceiling / peak : 1.0f;

        // The least gain any sample in the window needs; once that has passed, the gain recovers slowly.
        float least = 1.0f;
        for (float g : needed_) least = std::min(least, g);
        released_ = std::min(least, released_ + (1.0f - released_) * releaseCoefficient_);

        smoothedSum_ += static_cast<double>(released_) - static_cast<double>(smoothed_[at]);
        smoothed_[at] = released_;
        if (++framesSinceResum_ >= kResumFrames) {
            smoothedSum_ = 0.0;
            for (float g : smoothed_) smoothedSum_ += static_cast<double>(g);
            framesSinceResum_ = 0;
        }
        // Every value averaged was at most what the oldest held sample needs: the average is too.
        const float gain = std::min(1.0f, static_cast<float>(smoothedSum_) * inverseWindow);
        lastGain_ = gain;

        // The slot after the newest is the oldest and is overwritten next; a window of 66 frames
        // delays by 65.
        const auto oldest = static_cast<std::size_t>((position_ + 1) % window_);
        stereo[2 * f] = softClip(delayLeft_[oldest] * gain, settings_.softKnee, settings_.softLimit);
        stereo[2 * f + 1] = softClip(delayRight_[oldest] * gain, settings_.softKnee, settings_.softLimit);
        position_ = static_cast<int>(oldest);
    }
}

}  // namespace gb
