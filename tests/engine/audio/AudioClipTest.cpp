/*
 * Checks how a clip with several recorded variants picks the one to play. Each case builds the
 * same seven-variant clip, asks for a pitch, a take and a brightness, and compares the chosen
 * variant's own three values with those wanted. Comparing values and not the index keeps the cases
 * independent of the order in which the variants are stored.
 */
#include "engine/audio/AudioClip.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace gb {
namespace {

// Two takes, each rendered at three pitches, take 1 also dull and bright at its middle pitch.
AudioClip takesClip() {
    AudioClip c;
    c.name = "hit";
    for (float p : {0.8f, 1.0f, 1.25f}) c.variants.push_back(ClipVariant{p, 0, 1.0f, {}});
    for (float p : {0.8f, 1.25f}) c.variants.push_back(ClipVariant{p, 1, 1.0f, {}});
    // These two are the only variants at pitch 1.0 for take 1, so a request there can be decided
    // by brightness alone.
    c.variants.push_back(ClipVariant{1.0f, 1, 0.3f, {}});
    c.variants.push_back(ClipVariant{1.0f, 1, 0.9f, {}});
    return c;
}

struct PickCase {
    std::string name;
    float pitch;
    int take;
    float brightness;
    int wantTake;
    float wantPitch;
    float wantBrightness;
    friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
};

class PickVariant : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickVariant, ChoosesTheTakeThenThePitchThenTheBrightness) {
    const PickCase& c = GetParam();
    const AudioClip clip = takesClip();
    const int i = clip.pickVariant(c.pitch, c.take, c.brightness);
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(clip.variants.size()));
    const ClipVariant& v = clip.variants[static_cast<std::size_t>(i)];
    EXPECT_EQ(v.take, c.wantTake);
    EXPECT_FLOAT_EQ(v.pitch, c.wantPitch);
    EXPECT_FLOAT_EQ(v.brightness, c.wantBrightness);
}

// Takes wrap modulo the two present: 2 gives take 0 and -1 gives take 1. At pitch 0.82 and
// brightness 0.3, the 0.8 variant wins although its brightness is 1.0, because the 1.0 variant of
// brightness 0.3 is further off in pitch.
INSTANTIATE_TEST_SUITE_P(
    AudioClip, PickVariant,
    ::testing::Values(PickCase{"take 0 at its own pitch", 1.0f, 0, 1.0f, 0, 1.0f, 1.0f},
                      PickCase{"pitch nearest as a ratio", 1.1f, 0, 1.0f, 0, 1.0f, 1.0f},
                      PickCase{"high pitch", 1.2f, 0, 1.0f, 0, 1.25f, 1.0f},
                      PickCase{"take wraps around", 0.8f, 2, 1.0f, 0, 0.8f, 1.0f},
                      PickCase{"negative take wraps too", 1.25f, -1, 1.0f, 1, 1.25f, 1.0f},
                      PickCase{"dull asked, dull given", 1.0f, 1, 0.2f, 1, 1.0f, 0.3f},
                      PickCase{"bright asked, brightest given", 1.0f, 1, 1.0f, 1, 1.0f, 0.9f},
                      PickCase{"pitch outranks brightness", 0.82f, 1, 0.3f, 1, 0.8f, 1.0f},
                      PickCase{"nonsense pitch plays as written", -3.0f, 0, 1.0f, 0, 1.0f, 1.0f}),
    test::PrintedName{});

TEST(AudioClipTakes, CountsTheDifferentTakes) {
    EXPECT_EQ(takesClip().takeCount(), 2);
    EXPECT_EQ(AudioClip{}.takeCount(), 0);
    // A clip without variants still answers 0, so the caller must check for emptiness before
    // indexing.
    EXPECT_EQ(AudioClip{}.pickVariant(1.0f, 3, 1.0f), 0);
}

}  // namespace
}  // namespace gb
