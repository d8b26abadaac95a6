/*
 * Runs synthetic stereo signals through the bus that processes the final mix, and checks what
 * comes out. Loud input must stay under the ceiling while the limiter's gain moves smoothly, quiet
 * input must come through merely scaled and delayed, and the gain must recover after a burst. The
 * bus works in place and carries its state from one call to the next, so each test starts with a
 * new one.
 */
#include "engine/audio/MixBus.h"
#include "engine/audio/Mixer.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace gb {
namespace {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

// Interleaved stereo of `frames` frames, both sides alike.
std::vector<float> signal(int frames, const std::function<float(int)>& at) {
    // Two floats per frame, which is why the tests index with 2 * f and step pointers by twice the
    // frame count.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) out[2 * f] = out[2 * f + 1] = at(f);
    return out;
}

float sine(int f, float amplitude, float hz) {
    return amplitude * std::sin(2.0f * kPi * hz * static_cast<float>(f) / kRate);
}

float peakOf(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

struct LoudCase {
    std::string name;
    std::function<float(int)> input;
    friend void PrintTo(const LoudCase& c, std::ostream* os) { *os << c.name; }
};

class MixBusCeiling : public ::testing::TestWithParam<LoudCase> {};

TEST_P(MixBusCeiling, NoSampleReachesFullScaleAndTheGainNeverJumps) {
    MixBus bus(kRate);
    std::vector<float> s = signal(kRate / 2, GetParam().input);
    float largestStep = 0.0f;
    // Starts at unity, so a drop on the very first frame counts as a step too.
    float gain = 1.0f;
    // In blocks as a device asks for them, watching the limiter's gain move.
    for (int at = 0; at < kRate / 2; at += 1) {
        // One frame per call lets the gain be read after every frame; a larger block would hide a
        // jump inside it.
        bus.process(s.data() + 2 * at, 1);
        largestStep = std::max(largestStep, std::fabs(bus.limiterGain() - gain));
        gain = bus.limiterGain();
    }
    const float ceiling = bus.settings().ceiling;
    // The small factor leaves room for float rounding.
    EXPECT_LE(peakOf(s), ceiling * 1.0001f);
    // Checks the converted value as well, since rounding to 16 bits could still reach full scale.
    for (float x : s) ASSERT_LT(std::abs(toPcm16(x)), 32767);
    EXPECT_LT(largestStep, 0.02f) << "the gain must glide, not jump";
}

INSTANTIATE_TEST_SUITE_P(
    Loud, MixBusCeiling,
    ::testing::Values(LoudCase{"one loud channel", [](int f) { return sine(f, 3.0f, 220.0f); }},
                      // 24 full-scale clips at the middle of the pan, all in phase.
                      LoudCase{"24 channels in phase",
                               [](int f) { return 24.0f * 0.7071f * (f % 200 < 100 ? 1.0f : -1.0f); }},
                      LoudCase{"a single full-scale impulse", [](int f) { return f == 1000 ? 24.0f : 0.0f; }},
                      LoudCase{"bursts over a quiet bed",
                               [](int f) {
                                   // The loud part lasts 2000 frames out of every 6000, so in half
                                   // a second the limiter has to clamp down and recover several
                                   // times.
                                   return sine(f, 0.3f, 440.0f) +
                                          ((f / 2000) % 3 == 0 ? sine(f, 6.0f, 90.0f) : 0.0f);
                               }}),
    test::PrintedName{});

TEST(MixBus, AQuietSoundPassesUnchangedBarTheBusGain) {
    MixBus bus(kRate);
    const std::vector<float> in = signal(kRate / 4, [](int f) { return sine(f, 0.4f, 330.0f); });
    std::vector<float> out = in;
    bus.process(out.data(), kRate / 4);
    const int delay = bus.latencyFrames();
    double inPower = 0.0;
    double outPower = 0.0;
    // Output frame f + delay belongs to input frame f. The last delay frames of input are still
    // inside the bus when the block ends, so the loop stops short of them.
    for (int f = 0; f + delay < kRate / 4; ++f) {
        const float expected = in[2 * f] * bus.settings().gain;
        ASSERT_NEAR(out[2 * (f + delay)], expected, 1e-5f) << "frame " << f;
        inPower += static_cast<double>(expected) * expected;
        outPower += static_cast<double>(out[2 * (f + delay)]) * out[2 * (f + delay)];
    }
    // A power ratio in decibels: 0.1 dB allows about 2.3% difference in power.
    EXPECT_NEAR(10.0 * std::log10(outPower / inPower), 0.0, 0.1);
    EXPECT_FLOAT_EQ(bus.limiterGain(), 1.0f);
}

TEST(MixBus, TheGainComesBackAfterAPeak) {
    MixBus bus(kRate);
    std::vector<float> s =
        signal(kRate, [](int f) { return f < 4410 ? sine(f, 8.0f, 100.0f) : sine(f, 0.2f, 100.0f); });
    // The first 4410 frames are the 0.1 s burst. Splitting the call there lets the gain be read
    // while it is held down, then again after the remaining 0.9 s.
    bus.process(s.data(), 4410);
    EXPECT_LT(bus.limiterGain(), 0.5f);
    bus.process(s.data() + 2 * 4410, kRate - 4410);
    EXPECT_GT(bus.limiterGain(), 0.99f) << "a second after the burst the quiet part is heard at its level";
}

TEST(MixBus, SoftClipIsTheIdentityBelowItsKneeAndNeverPassesItsLimit) {
    EXPECT_FLOAT_EQ(MixBus::softClip(0.5f, 0.9f, 0.98f), 0.5f);
    // The knee itself still belongs to the unchanged range, on the negative side too.
    EXPECT_FLOAT_EQ(MixBus::softClip(-0.9f, 0.9f, 0.98f), -0.9f);
    EXPECT_LE(MixBus::softClip(50.0f, 0.9f, 0.98f), 0.98f);
    EXPECT_GE(MixBus::softClip(-50.0f, 0.9f, 0.98f), -0.98f);
    EXPECT_GT(MixBus::softClip(0.95f, 0.9f, 0.98f), 0.9f);
}

TEST(MixBus, NonsenseInIsSilenceOut) {
    MixBus bus(kRate);
    std::vector<float> s = signal(200, [](int f) { return f == 3 ? NAN : (f == 5 ? INFINITY : 0.1f); });
    bus.process(s.data(), 200);
    // Every frame is checked, not just the two bad ones, because a NaN that got into the limiter's
    // state could spoil the frames after it.
    for (float x : s) ASSERT_TRUE(std::isfinite(x));
}

}  // namespace
}  // namespace gb
