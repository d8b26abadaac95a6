/*
 * Plays generated sine clips through a Mixer and measures the interleaved stereo floats it
 * renders. A test wraps a clip as a MixerSound, starts it on channel 0 and pulls frames with
 * render, which is what moves playback on. Energy per side then shows loudness or silence, and
 * zero crossings show pitch.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace gb {
namespace {

constexpr int kRate = 44100;

std::vector<std::int16_t> tone(float hz, float seconds, float amplitude = 0.5f) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(amplitude * 32767.0f *
                                         std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate));
    return s;
}

// Borrows the samples: the vector must outlive playback, and a temporary would leave the pointer
// dangling.
MixerSound soundOf(const std::vector<std::int16_t>& samples, bool loop = false) {
    MixerSound s;
    s.samples = samples.data();
    s.length = samples.size();
    s.loop = loop;
    return s;
}

double energy(const std::vector<float>& stereo, int side) {
    double e = 0.0;
    for (std::size_t i = static_cast<std::size_t>(side); i < stereo.size(); i += 2)
        e += stereo[i] * stereo[i];
    return e;
}

int upwardCrossings(const std::vector<float>& stereo) {
    int n = 0;
    // Reads the left side only. A sine rises through zero once a period, so over one second the
    // count is its frequency in Hz.
    for (std::size_t i = 2; i < stereo.size(); i += 2) n += stereo[i - 2] < 0.0f && stereo[i] >= 0.0f ? 1 : 0;
    return n;
}

TEST(Mixer, PanGivesTheNearSideMore) {
    const auto clip = tone(440.0f, 0.5f);
    Mixer mixer(4, kRate);
    MixerSound s = soundOf(clip);
    s.left = 0.95f;
    s.right = 0.31f;
    mixer.start(0, s);
    std::vector<float> out(2 * 4410);
    mixer.render(out.data(), 4410);
    EXPECT_GT(energy(out, 0), 5.0 * energy(out, 1));
}

TEST(Mixer, PauseHoldsTheSoundWhereItIsAndResumeGoesOn) {
    const auto clip = tone(440.0f, 0.1f);  // 4410 frames
    Mixer mixer(2, kRate);
    mixer.start(0, soundOf(clip));
    std::vector<float> out(2 * 2205);
    mixer.render(out.data(), 2205);
    mixer.pause(-1, true);
    // Twenty blocks are ten times the clip's length, so a sound that kept running would be over by
    // now. Each block overwrites the last.
    for (int i = 0; i < 20; ++i) mixer.render(out.data(), 2205);
    EXPECT_EQ(energy(out, 0), 0.0) << "silence while held";
    EXPECT_TRUE(mixer.busy(0));
    mixer.pause(-1, false);
    mixer.render(out.data(), 2205);
    EXPECT_GT(energy(out, 0), 0.0);
    mixer.render(out.data(), 100);  // the rest of the bus's look-ahead: the clip is over
    EXPECT_FALSE(mixer.busy(0));
}

TEST(Mixer, ALoopsRateChangesItsPitchSmoothly) {
    const auto clip = tone(441.0f, 0.1f);  // exactly 44 periods: a seamless loop
    Mixer mixer(1, kRate);
    mixer.start(0, soundOf(clip, true));
    std::vector<float> out(2 * kRate);
    mixer.render(out.data(), kRate);
    EXPECT_NEAR(upwardCrossings(out), 441, 2);
    mixer.setRate(0, 1.5f);
    mixer.render(out.data(), kRate);
    // One second again: 441 × 1.5 = 661.5 crossings.
    EXPECT_NEAR(upwardCrossings(out), 661, 3);
    EXPECT_TRUE(mixer.busy(0));
}

TEST(Mixer, SampleRateIsConvertedToTheMixers) {
    const std::vector<std::int16_t> clip = [] {
        std::vector<std::int16_t> s(22050);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::int16_t>(10000.0f * std::sin(2.0f * 3.14159265f * 200.0f * i / 22050.0f));
        return s;
    }();
    Mixer mixer(1, kRate);
    MixerSound s = soundOf(clip);
    s.sampleRate = 22050;
    mixer.start(0, s);
    std::vector<float> out(2 * kRate / 2);
    mixer.render(out.data(), kRate / 2);
    // Half a second of 200 Hz gives 100 crossings; without conversion the clip would run twice as
    // fast and give 200.
    EXPECT_NEAR(upwardCrossings(out), 100, 2);
}

TEST(Mixer, AFadeOutEndsTheChannel) {
    const auto clip = tone(440.0f, 1.0f);
    Mixer mixer(1, kRate);
    // Looped, so the channel cannot run out by itself and only the stop can free it.
    mixer.start(0, soundOf(clip, true));
    std::vector<float> out(2 * 4410);
    mixer.render(out.data(), 441);
    mixer.stop(0, 30);
    mixer.render(out.data(), 4410);
    EXPECT_FALSE(mixer.busy(0));
}

}  // namespace
}  // namespace gb
