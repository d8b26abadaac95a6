#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "tests/engine/audio/RenderingMeasures.h"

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

using test::highsCorrelation;

// Mean square of samples [from, to) in dB.
double levelDb(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return 10.0 * std::log10(sum / static_cast<double>(to - from) + 1e-9);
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

// Each take draws its own noise, and take 0 is the recipe's own seed; tones stay the same.
TEST(SoundSynth, TakesHaveNoiseOfTheirOwn) {
    const SoundSynth synth(44100);
    const SoundRecipe hit = parse(kNoisyHit);
    EXPECT_EQ(synth.render(hit, 1.0f, 0), synth.render(hit));
    const SoundRecipe noise = parse(R"({"duration": 0.3, "seed": 9, "layers": [
        {"wave": "noise", "envelope": {"decay": 0.1}}, {"wave": "noise", "freq": 900, "envelope": {"decay": 0.2}}]})");
    std::vector<std::vector<std::int16_t>> takes;
    for (int take = 0; take < 4; ++take) takes.push_back(synth.render(noise, 1.0f, take));
    for (std::size_t a = 0; a < takes.size(); ++a)
        for (std::size_t b = a + 1; b < takes.size(); ++b)
            EXPECT_LT(std::abs(highsCorrelation(takes[a], takes[b])), 0.1) << a << " and " << b;
}

// A duller rendering keeps its body and loses its top.
TEST(SoundSynth, LowerBrightnessDullsTheTop) {
    const SoundRecipe recipe = parse(kNoisyHit);
    const SoundSynth synth(44100);
    const ClipAnalysis bright = ClipAnalysis::of(synth.render(recipe, 1.0f, 0, 1.0f), 44100);
    const ClipAnalysis dull = ClipAnalysis::of(synth.render(recipe, 1.0f, 0, 0.6f), 44100);
    EXPECT_LT(dull.share(4000, 22050), bright.share(4000, 22050) * 0.5f);
    EXPECT_LT(dull.centroidHz, bright.centroidHz * 0.8f);
    EXPECT_GT(dull.share(100, 1000), bright.share(100, 1000));
    EXPECT_EQ(SoundSynth::brightnessCutoff(1.0f), 0.0f);
}

// A narrow pulse spends most of its cycle down: rendered naively it carries a standing offset.
TEST(SoundSynth, PulseCarriesNoOffset) {
    for (const char* duty : {"0.1", "0.3", "0.5", "0.8"}) {
        SCOPED_TRACE(duty);
        const SoundRecipe recipe = parse(std::string(R"({"duration": 0.5, "layers": [{"wave": "square",
            "freq": 110, "duty": )") + duty +
                                         R"(, "envelope": {"attack": 0, "sustain": 1}}]})");
        EXPECT_LT(std::abs(ClipAnalysis::of(SoundSynth(44100).render(recipe), 44100).mean), 0.005f);
    }
}

// A loop of whole cycles comes out of its crossfade at the level it went in: head and tail agree there, and
// the gains sum to one. (Gains of equal power would swell the crossfade by 3 dB.)
TEST(SoundSynth, LoopOfWholeCyclesKeepsItsLevelThroughTheCrossfade) {
    const SoundRecipe recipe = parse(R"({"duration": 0.5, "loop": true, "crossfade": 0.1, "layers": [
        {"wave": "saw", "freq": 110, "envelope": {"attack": 0, "sustain": 1}}]})");
    const auto s = SoundSynth(44100).render(recipe);
    const double faded = levelDb(s, 0, 4410), middle = levelDb(s, 11025, 15435);
    EXPECT_NEAR(faded, middle, 0.2);
    const ClipAnalysis a = ClipAnalysis::of(s, 44100);
    EXPECT_LE(a.seamStep, a.largestStep);
}

// A loop plays for as long as its source lives: whatever offset its layers leave (a pulse, a lopsided
// drive) is taken off.
TEST(SoundSynth, LoopHasNoOffset) {
    const SoundRecipe recipe = parse(R"({"duration": 1.0, "loop": true, "layers": [
        {"wave": "square", "freq": 55, "duty": 0.2, "lowpass": 400, "envelope": {"attack": 0, "sustain": 1}},
        {"wave": "sine", "freq": 60, "drive": 4, "gain": 0.5, "envelope": {"attack": 0, "sustain": 1}},
        {"wave": "sine", "freq": 30, "start": 0.5, "gain": 0.6, "envelope": {"attack": 0, "sustain": 1}}]})");
    EXPECT_LT(std::abs(ClipAnalysis::of(SoundSynth(44100).render(recipe), 44100).mean), 0.005f);
}

TEST(SoundSynth, ClipHasOneVariantPerTakePitchAndBrightness) {
    const SoundRecipe recipe = parse(R"({"duration": 0.1, "seed": 4, "takes": 2, "brightness": [1, 0.6],
        "pitchVariants": [1.2, 1.0], "layers": [{"wave": "noise", "envelope": {"decay": 0.05}}]})");
    const SoundSynth synth(44100);
    const AudioClip clip = synth.renderClip(recipe);
    ASSERT_EQ(clip.variants.size(), 8u);
    EXPECT_EQ(clip.takeCount(), 2);
    for (const ClipVariant& v : clip.variants) {
        SCOPED_TRACE(testing::Message() << v.take << " " << v.pitch << " " << v.brightness);
        EXPECT_EQ(v.samples, synth.render(recipe, v.pitch, v.take, v.brightness));
        const ClipVariant& picked =
            clip.variants[static_cast<std::size_t>(clip.pickVariant(v.pitch, v.take, v.brightness))];
        EXPECT_EQ(&picked, &v);
    }
    const AudioClip shape = synth.silentClipOf(recipe);
    ASSERT_EQ(shape.variants.size(), clip.variants.size());
    for (std::size_t i = 0; i < shape.variants.size(); ++i) {
        EXPECT_EQ(shape.variants[i].take, clip.variants[i].take);
        EXPECT_EQ(shape.variants[i].brightness, clip.variants[i].brightness);
    }
}

// The loudness measure weighs as loudness meters do: a 1 kHz sine at full scale reads −3 LU (its mean
// square is one half), 40 Hz reads lower for the same level, and a short blip is measured in the silence of
// its 400 ms window.
TEST(ClipAnalysis, LoudnessIsKWeightedOverTheLoudest400Ms) {
    auto sine = [](float hz, float seconds) {
        std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 44100));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] =
                static_cast<std::int16_t>(32767 * std::sin(6.2831853 * hz * static_cast<double>(i) / 44100));
        return s;
    };
    EXPECT_NEAR(momentaryLoudnessDb(sine(1000, 1.0f), 44100), -3.0f, 0.3f);
    EXPECT_LT(momentaryLoudnessDb(sine(40, 1.0f), 44100), -5.0f);
    EXPECT_NEAR(momentaryLoudnessDb(sine(1000, 0.1f), 44100), -3.0f - 6.0f, 0.4f);
    EXPECT_EQ(momentaryLoudnessDb(std::vector<std::int16_t>(4410, 0), 44100), -120.0f);
}

// Shares of the spectrum: a tone puts its power in its own band.
TEST(ClipAnalysis, ShareFindsATonesBand) {
    std::vector<std::int16_t> s(44100);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] =
            static_cast<std::int16_t>(20000 * std::sin(6.2831853 * 300.0 * static_cast<double>(i) / 44100));
    const ClipAnalysis a = ClipAnalysis::of(s, 44100);
    EXPECT_GT(a.share(250, 350), 0.99f);
    EXPECT_LT(a.share(0, 80), 0.001f);
    EXPECT_NEAR(a.share(0, 22050), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace gb
