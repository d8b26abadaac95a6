/*
 * Plays borrowed mono clips on a fixed set of voices and sums them into stereo. The control calls
 * only change a voice's state; the sound is made in render(), which clears the buffer, lets
 * mixVoice() add each running voice, and passes the sum through the bus. A voice ends by being
 * reset to a default Voice, which marks the channel idle. Nothing here locks, so a caller that
 * renders on another thread must keep control calls and render() apart.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace gb {

namespace {

// Gains glide to a new value with this time constant: fast enough to follow a hit, slow enough not to click.
constexpr float kGlideMs = 5.0f;
// The lower bound keeps the step positive, so a voice always moves on and a one-shot comes to its
// end.
constexpr float kMinRate = 1.0f / 16.0f;
constexpr float kMaxRate = 16.0f;
constexpr float kSampleScale = 1.0f / 32768.0f;

// A gain that is not finite becomes silence instead of spreading through the sum.
float safeGain(float g) {
    return std::isfinite(g) ? std::clamp(g, 0.0f, 4.0f) : 0.0f;
}

}  // namespace

std::int16_t toPcm16(float sample) {
    const float s = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::clamp(std::lround(s * 32767.0f), -32767L, 32767L));
}

Mixer::Mixer(int channelCount, int sampleRate, const MixBusSettings& bus)
    : sampleRate_(std::max(1, sampleRate)), bus_(sampleRate_, bus) {
    voices_.resize(static_cast<std::size_t>(std::max(1, channelCount)));
    // 5 ms at 44100 Hz is about 220 frames, in which a gain covers some 63% of the way to its
    // target.
    glide_ = 1.0f - std::exp(-1.0f / (kGlideMs * 0.001f * static_cast<float>(sampleRate_)));
}

// Source samples to advance per output frame: a 22050 Hz clip on a 44100 Hz mixer steps 0.5 at
// rate 1 and 1.0 at rate 2.
double Mixer::stepFor(const MixerSound& sound) const {
    const float rate = std::isfinite(sound.rate) ? std::clamp(sound.rate, kMinRate, kMaxRate) : 1.0f;
    return static_cast<double>(rate) * static_cast<double>(std::max(1, sound.sampleRate)) /
           static_cast<double>(sampleRate_);
}

int Mixer::fadeFrames(int ms) const {
    // Multiplied as long long so a long fade cannot overflow int; at least 1 because callers
    // divide by it.
    return std::max(1, static_cast<int>(static_cast<long long>(ms) * sampleRate_ / 1000));
}

void Mixer::start(int channel, const MixerSound& sound) {
    if (!valid(channel)) return;
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    // Also clears a pause and any fade left by the previous sound, so the new one starts unheld.
    v = Voice{};
    // The channel stays idle without samples; mixVoice() relies on a length above 0.
    if (!sound.samples || sound.length == 0) return;
    v.sound = sound;
    v.active = true;
    v.step = stepFor(sound);
    v.volume = safeGain(sound.volume);
    v.targetLeft = v.volume * safeGain(sound.left);
    v.targetRight = v.volume * safeGain(sound.right);
    // A sound starts at its own gain: a glide from silence would soften every attack.
    v.left = v.targetLeft;
    v.right = v.targetRight;
    if (sound.fadeInMs > 0) {
        v.fade = 0.0f;
        v.fadeStep = 1.0f / static_cast<float>(fadeFrames(sound.fadeInMs));
    }
}

void Mixer::stop(int channel, int fadeOutMs) {
    if (!valid(channel)) return;
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    if (!v.active) return;
    if (fadeOutMs <= 0) {
        v = Voice{};
        return;
    }
    // Fades from the present level, so stopping halfway through a fade-in does not jump: from 0.5
    // over 441 frames the step is about -0.00113. The floor keeps the step from being 0, which
    // would mean no fade at all, when the fade-in has not yet begun.
    v.fadeStep = -std::max(v.fade, 1e-3f) / static_cast<float>(fadeFrames(fadeOutMs));
}

void Mixer::setMix(int channel, float volume, float left, float right) {
    if (!valid(channel)) return;
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    // Only the targets move; mixVoice() brings left and right to them frame by frame.
    v.volume = safeGain(volume);
    v.targetLeft = v.volume * safeGain(left);
    v.targetRight = v.volume * safeGain(right);
}

void Mixer::setRate(int channel, float rate) {
    if (!valid(channel)) return;
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    v.sound.rate = rate;
    // The position is kept, so the speed changes without a jump in the waveform.
    v.step = stepFor(v.sound);
}

void Mixer::pause(int channel, bool paused) {
    if (channel < 0) {
        for (Voice& v : voices_) v.paused = paused;
        return;
    }
    if (valid(channel)) voices_[static_cast<std::size_t>(channel)].paused = paused;
}

bool Mixer::busy(int channel) const {
    return valid(channel) && voices_[static_cast<std::size_t>(channel)].active;
}

void Mixer::mixVoice(Voice& v, float* stereo, int frames) {
    const std::int16_t* data = v.sound.samples;
    const std::size_t length = v.sound.length;
    const double end = static_cast<double>(length);
    for (int f = 0; f < frames; ++f) {
        if (v.position >= end) {
            if (!v.sound.loop) {
                v = Voice{};
                return;
            }
            // Keeps the overshoot, so the loop stays in time even when a step passes the end more
            // than once: 250.5 in a clip of 100 becomes 50.5.
            v.position = std::fmod(v.position, end);
        }
        const auto i = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i));
        // A loop blends its last sample into its first; a one-shot holds its last, so the read
        // stays inside the clip.
        const std::size_t next = i + 1 < length ? i + 1 : (v.sound.loop ? 0 : i);
        const float a = static_cast<float>(data[i]);
        const float b = static_cast<float>(data[next]);
        const float sample = (a + (b - a) * frac) * kSampleScale * v.fade;

        v.left += (v.targetLeft - v.left) * glide_;
        v.right += (v.targetRight - v.right) * glide_;
        stereo[2 * f] += sample * v.left;
        stereo[2 * f + 1] += sample * v.right;

        if (v.fadeStep != 0.0f) {
            v.fade += v.fadeStep;
            // A fade-in ends at full level and clears its step; a fade-out that reaches 0 frees
            // the channel.
            if (v.fade >= 1.0f) {
                v.fade = 1.0f;
                v.fadeStep = 0.0f;
            } else if (v.fade <= 0.0f) {
                v = Voice{};
                return;
            }
        }
        v.position += v.step;
    }
}

void Mixer::render(float* stereo, int frames) {
    if (frames <= 0) return;
    std::fill(stereo, stereo + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    for (Voice& v : voices_) {
        // A held voice is skipped whole, so its position, fade and glide stand still.
        if (v.active && !v.paused) mixVoice(v, stereo, frames);
    }
    // Runs even when no voice plays, so the frames held for look-ahead still come out and the gain
    // recovers.
    bus_.process(stereo, frames);
}

void Mixer::render(std::int16_t* stereo, int frames) {
    if (frames <= 0) return;
    scratch_.resize(static_cast<std::size_t>(frames) * 2);
    render(scratch_.data(), frames);
    for (std::size_t i = 0; i < scratch_.size(); ++i) stereo[i] = toPcm16(scratch_[i]);
}

}  // namespace gb
