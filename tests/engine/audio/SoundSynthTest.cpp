#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace gb {
namespace {

SoundRecipe parse(const std::string& text) {
    std::vector<std::string> faults;
    auto recipe = parseSoundRecipeText(text, "test", "test.json", faults);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    return recipe.value_or(SoundRecipe{});
}

// Upward zero crossings per second: the frequency of a clean tone.
float crossingsPerSecond(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, int rate) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    return static_cast<float>(n) * static_cast<float>(rate) / static_cast<float>(to - from);
}

const char* kNoisyHit = R"({"duration": 0.3, "seed": 9, "layers": [
    {"wave": "noise", "lowpass": {"from": 8000, "to": 500, "time": 0.2, "poles": 2}, "envelope": {"decay": 0.1}},
    {"wave": "noise", "freq": 900, "envelope": {"decay": 0.2}},
    {"wave": "sine", "freq": {"from": 150, "to": 50, "time": 0.1}, "drive": 3, "envelope": {"decay": 0.2}},
    {"wave": "square", "freq": 300, "fm": {"ratio": 1.41, "index": 3}, "envelope": {"decay": 0.1}}]})";

TEST(SoundSynth, SameRecipeGivesTheSameSamples) {
    const SoundRecipe recipe = parse(kNoisyHit);
    EXPECT_EQ(SoundSynth(44100).render(recipe), SoundSynth(44100).render(recipe));
}

TEST(SoundSynth, NoiseFollowsTheSeed) {
    SoundRecipe a = parse(kNoisyHit);
    SoundRecipe b = a;
    b.seed = 10;
    EXPECT_NE(SoundSynth(44100).render(a), SoundSynth(44100).render(b));
}

TEST(SoundSynth, NormalisesThePeakAndNeverClips) {
    // Layers far too loud together: the mix must still land on the asked peak.
    const SoundRecipe recipe = parse(R"({"duration": 0.2, "peakDb": -1, "layers": [
        {"wave": "square", "freq": 220, "gain": 4, "envelope": {"attack": 0, "sustain": 1}},
        {"wave": "noise", "gain": 4, "envelope": {"attack": 0, "sustain": 1}}]})");
    const ClipAnalysis a = ClipAnalysis::of(SoundSynth(44100).render(recipe), 44100);
    EXPECT_NEAR(a.peakDb, -1.0f, 0.05f);
    EXPECT_EQ(a.clippedSamples, 0);
}

TEST(SoundSynth, LengthIsTheDuration) {
    const SoundRecipe recipe = parse(R"({"duration": 0.25, "layers": [{"wave": "sine", "freq": 440}]})");
    EXPECT_EQ(SoundSynth(44100).render(recipe).size(), 11025u);
    EXPECT_EQ(SoundSynth(22050).render(recipe).size(), 5513u);  // 5512.5 rounds up
}

TEST(SoundSynth, PitchVariantScalesTheFrequency) {
    const SoundRecipe recipe =
        parse(R"({"duration": 0.5, "layers": [{"wave": "sine", "freq": 440, "envelope": {"sustain": 1}}]})");
    const SoundSynth synth(44100);
    const auto normal = synth.render(recipe, 1.0f);
    const auto high = synth.render(recipe, 1.5f);
    EXPECT_NEAR(crossingsPerSecond(normal, 2000, 20000, 44100), 440.0f, 6.0f);
    EXPECT_NEAR(crossingsPerSecond(high, 2000, 20000, 44100), 660.0f, 6.0f);
}

TEST(SoundSynth, SweepMovesTheFrequency) {
    const SoundRecipe recipe = parse(R"({"duration": 1.0, "layers": [{"wave": "sine",
        "freq": {"from": 200, "to": 800, "time": 0.5}, "envelope": {"sustain": 1}}]})");
    const auto s = SoundSynth(44100).render(recipe);
    EXPECT_LT(crossingsPerSecond(s, 0, 4410, 44100), 300.0f);
    EXPECT_NEAR(crossingsPerSecond(s, 26000, 40000, 44100), 800.0f, 10.0f);
}

TEST(SoundSynth, ReleasedNoteFallsSilentAndLaterNotesStart) {
    // A gated note released at 0.1 s for 0.05 s, repeated at 0.3 s: silence between, sound after.
    const SoundRecipe recipe =
        parse(R"({"duration": 0.5, "layers": [{"wave": "square", "freq": 500, "gate": 0.1,
        "envelope": {"attack": 0.001, "sustain": 1, "release": 0.05}, "repeat": {"count": 2, "interval": 0.3}}]})");
    const auto s = SoundSynth(44100).render(recipe);
    auto peakIn = [&](float from, float to) {
        int p = 0;
        for (std::size_t i = static_cast<std::size_t>(from * 44100); i < static_cast<std::size_t>(to * 44100);
             ++i) {
            p = std::max(p, std::abs(static_cast<int>(s[i])));
        }
        return p;
    };
    EXPECT_GT(peakIn(0.0f, 0.1f), 20000);
    EXPECT_EQ(peakIn(0.16f, 0.29f), 0);
    EXPECT_GT(peakIn(0.31f, 0.4f), 20000);
}

TEST(SoundSynth, LoopWrapsWithoutAStep) {
    // 441.7 Hz leaves 0.85 of a period over in 0.5 s: cut plainly, the wrap would jump from about −0.8 of the
    // peak to 0, ten times the largest step a 441.7 Hz sine makes between neighbouring samples.
    const SoundRecipe recipe = parse(R"({"duration": 0.5, "loop": true, "crossfade": 0.03, "layers": [
        {"wave": "sine", "freq": 441.7, "envelope": {"attack": 0, "sustain": 1}}]})");
    const ClipAnalysis a = ClipAnalysis::of(SoundSynth(44100).render(recipe), 44100);
    EXPECT_LT(a.largestStep, 0.07f);
    EXPECT_LE(a.seamStep, a.largestStep * 1.01f);
}

TEST(SoundSynth, SilentRecipeStaysSilent) {
    const SoundRecipe recipe =
        parse(R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": 440, "gain": 0}]})");
    const ClipAnalysis a = ClipAnalysis::of(SoundSynth(44100).render(recipe), 44100);
    EXPECT_EQ(a.peak, 0.0f);
}

TEST(SoundSynth, ClipHasOneVariantPerPitchInOrder) {
    SoundRecipe recipe = parse(R"({"duration": 0.1, "gain": 0.6, "pitchVariants": [1.2, 0.8, 1.0],
        "layers": [{"wave": "sine", "freq": 440}]})");
    const AudioClip clip = SoundSynth(44100).renderClip(recipe);
    ASSERT_EQ(clip.variants.size(), 3u);
    EXPECT_FLOAT_EQ(clip.variants[0].pitch, 0.8f);
    EXPECT_FLOAT_EQ(clip.variants[2].pitch, 1.2f);
    EXPECT_FLOAT_EQ(clip.volume, 0.6f);
    EXPECT_EQ(clip.nearestVariant(1.15f), 2);
    EXPECT_EQ(clip.nearestVariant(0.5f), 0);
}

}  // namespace
}  // namespace gb
