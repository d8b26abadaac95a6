#include "engine/audio/SoundVariation.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace gb {
namespace {

// Harder is louder and brighter, from the softest strike's −8 dB and 0.6 up to full; the strength is
// clamped, and a strength that is no number plays as a full strike.
TEST(SoundVariation, StrengthSetsVolumeAndBrightness) {
    Random random(3);
    const OneShotSettings soft = SoundVariation::struck(random, 0.0f, 0.8f);
    const OneShotSettings hard = SoundVariation::struck(random, 1.0f, 0.8f);
    EXPECT_FLOAT_EQ(soft.volume, 0.8f * SoundVariation::kSoftestVolume);
    EXPECT_FLOAT_EQ(soft.brightness, SoundVariation::kSoftestBrightness);
    EXPECT_FLOAT_EQ(hard.volume, 0.8f);
    EXPECT_FLOAT_EQ(hard.brightness, 1.0f);
    EXPECT_FLOAT_EQ(SoundVariation::struck(random, 7.0f).volume, 1.0f);
    EXPECT_FLOAT_EQ(SoundVariation::struck(random, -2.0f).brightness, SoundVariation::kSoftestBrightness);
    EXPECT_FLOAT_EQ(SoundVariation::struck(random, std::nanf("")).volume, 1.0f);
    EXPECT_FLOAT_EQ(SoundVariation::strength(45, 30, 60), 0.5f);
    EXPECT_FLOAT_EQ(SoundVariation::strength(10, 30, 60), 0.0f);
    EXPECT_FLOAT_EQ(SoundVariation::strength(90, 30, 60), 1.0f);
    EXPECT_FLOAT_EQ(SoundVariation::strength(45, 60, 60), 0.0f) << "an empty range divides by nothing";
}

// Every take of a four-take clip comes up about as often, and pitches spread over their whole range.
TEST(SoundVariation, TakesAreEvenAndPitchesSpread) {
    Random random(11);
    int counts[4] = {0, 0, 0, 0};
    float low = 2, high = 0;
    for (int i = 0; i < 4000; ++i) {
        const OneShotSettings s = SoundVariation::struck(random, 1.0f);
        ASSERT_GE(s.take, 0);
        ASSERT_LT(s.take, SoundVariation::kTakeDraw);
        ++counts[s.take % 4];
        low = std::min(low, s.pitch);
        high = std::max(high, s.pitch);
    }
    for (int c : counts) EXPECT_NEAR(c, 1000, 120);
    EXPECT_NEAR(low, 1.0f - SoundVariation::kPitchSpread, 0.005f);
    EXPECT_NEAR(high, 1.0f + SoundVariation::kPitchSpread, 0.005f);
}

// Sounds draw from a stream of their own: the game's draws after any number of sounds are the draws it
// would have made without them, and the stream follows the seed.
TEST(SoundVariation, SoundsNeverDrawTheGamesNumbers) {
    Engine quiet(5, LogLevel::Off), loud(5, LogLevel::Off), other(6, LogLevel::Off);
    for (int i = 0; i < 50; ++i) SoundVariation::struck(loud, 0.5f);
    EXPECT_EQ(quiet.random().nextU32(), loud.random().nextU32());
    std::set<int> takes;
    for (int i = 0; i < 20; ++i) takes.insert(SoundVariation::struck(other, 1.0f).take);
    EXPECT_GT(takes.size(), 10u);
    Engine first(6, LogLevel::Off), second(6, LogLevel::Off);
    EXPECT_EQ(SoundVariation::struck(first, 1.0f).take, SoundVariation::struck(second, 1.0f).take);
}

}  // namespace
}  // namespace gb
