#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The loudest 50 ms of a clip at its own playback volume, as the mix hears it.
float inMix(const gb::SoundBank& bank, const char* name) {
    const gb::AudioClip* clip = bank.find(name);
    if (!clip) return -200.0f;
    const gb::ClipAnalysis a =
        gb::ClipAnalysis::of(clip->variants[clip->nearestVariant(1.0f)].samples, clip->sampleRate);
    return a.loudestDb + 20.0f * std::log10(clip->volume);
}

// The props' sounds are there, audible, unclipped, short and end at rest; the fist's smack and the pickup's
// chime stay under the hit sounds, so a landed blow still reads on top.
TEST(PropSounds, ArePlayableAndSitUnderTheHits) {
    gb::Log log(gb::LogLevel::Off);
    const gb::SoundBank bank = gb::SoundBank::load(gb::contentDir() / "sounds", 44100, log);
    const struct {
        const char* name;
        float maxSeconds;
    } sounds[] = {{"pickup", 1.0f}, {"punch", 0.4f}, {"hammer", 2.0f}, {"saw", 1.5f}};
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const gb::AudioClip* clip = bank.find(s.name);
        ASSERT_NE(clip, nullptr);
        for (const gb::ClipVariant& v : clip->variants) {
            const gb::ClipAnalysis a = gb::ClipAnalysis::of(v.samples, clip->sampleRate);
            EXPECT_GT(a.rmsDb, -35.0f);
            EXPECT_EQ(a.clippedSamples, 0);
            EXPECT_LE(a.seconds, s.maxSeconds);
            EXPECT_LT(std::abs(v.samples.back()), 64);
        }
    }
    EXPECT_LT(inMix(bank, "punch"), inMix(bank, "hit_light"));
    EXPECT_LT(inMix(bank, "pickup"), inMix(bank, "hit_light"));
}

}  // namespace
