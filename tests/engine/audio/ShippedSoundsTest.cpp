#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/RenderingMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace gb {
namespace {

// Every sound the game asks for by name, with the longest it may sensibly last.
struct Expected {
    const char* name;
    float maxSeconds;
};
constexpr Expected kSounds[] = {
    {"hit_light", 0.5f},  {"hit_heavy", 1.0f}, {"explosion", 3.0f}, {"motor_hum", 2.0f}, {"footstep", 0.4f},
    {"plasma", 1.0f},     {"shot", 0.8f},      {"coin", 1.0f},      {"button", 0.2f},    {"star", 1.5f},
    {"gong", 5.0f},       {"warning", 2.0f},   {"chest", 2.0f},     {"victory", 3.0f},   {"defeat", 3.0f},
    {"combo_lost", 0.5f}, {"refuse", 0.5f},    {"wave_alert", 1.0f}};

// Loudness of a rendering as the mix hears it: the clip's loudness × its playback volume.
float inMixLoudness(const AudioClip& clip, const ClipVariant& v) {
    return ClipAnalysis::of(v.samples, clip.sampleRate).loudnessDb + 20.0f * std::log10(clip.volume);
}

using test::highsCorrelation;

// The first `seconds` of a rendering, or what follows them.
std::vector<std::int16_t> slice(const std::vector<std::int16_t>& s, float from, float to, int rate) {
    const auto a = std::min(s.size(), static_cast<std::size_t>(from * static_cast<float>(rate)));
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * static_cast<float>(rate)));
    return {s.begin() + static_cast<std::ptrdiff_t>(a), s.begin() + static_cast<std::ptrdiff_t>(b)};
}

class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log_ = new Log(LogLevel::Off);
        bank_ = new SoundBank(
            SoundBank::load(std::filesystem::path(GEARBRAWL_CONTENT_DIR) / "sounds", 44100, *log_));
    }
    static void TearDownTestSuite() {
        delete bank_;
        delete log_;
    }
    static Log* log_;
    static SoundBank* bank_;
};
Log* ShippedSounds::log_ = nullptr;
SoundBank* ShippedSounds::bank_ = nullptr;

TEST_F(ShippedSounds, EveryRecipeReads) {
    for (const std::string& e : bank_->errors()) ADD_FAILURE() << e;
}

TEST_F(ShippedSounds, EverySoundIsThereAudibleUnclippedAndOfSensibleLength) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        const AudioClip* clip = bank_->find(e.name);
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->variants.empty());
        for (const ClipVariant& v : clip->variants) {
            SCOPED_TRACE(v.pitch);
            const ClipAnalysis a = ClipAnalysis::of(v.samples, clip->sampleRate);
            EXPECT_GT(a.peakDb, -3.0f);
            EXPECT_LT(a.peakDb, -0.5f);
            EXPECT_EQ(a.clippedSamples, 0);
            EXPECT_GT(a.rmsDb, -35.0f);
            EXPECT_GE(a.seconds, 0.05f);
            EXPECT_LE(a.seconds, e.maxSeconds);
            EXPECT_GT(clip->volume, 0.0f);
            if (!clip->loop) {
                // A one-shot ends at rest, or it clicks when it stops.
                EXPECT_LT(std::abs(v.samples.back()), 64);
            }
        }
    }
}

TEST_F(ShippedSounds, MotorHumLoopsWithoutAClickOrAnOffset) {
    const AudioClip* hum = bank_->find("motor_hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->loop);
    EXPECT_GE(hum->variants.size(), 3u);
    for (const ClipVariant& v : hum->variants) {
        SCOPED_TRACE(v.pitch);
        const ClipAnalysis a = ClipAnalysis::of(v.samples, hum->sampleRate);
        EXPECT_LE(a.seamStep, a.largestStep);
        EXPECT_LT(a.seamStep, 0.05f);
        EXPECT_LT(std::abs(a.mean), 0.005f);
    }
}

// Small speakers (a laptop's, a phone's) give out below about 150 Hz: a blow whose weight sits in the sub
// shrinks to its crack there. The hits carry it in the low mids, with little below 80 Hz, at every take,
// pitch and brightness.
TEST_F(ShippedSounds, HitsCarryTheirWeightInTheLowMids) {
    for (const char* name : {"hit_light", "hit_heavy", "punch"}) {
        const AudioClip* clip = bank_->find(name);
        ASSERT_NE(clip, nullptr) << name;
        for (const ClipVariant& v : clip->variants) {
            SCOPED_TRACE(testing::Message() << name << " take " << v.take << " pitch " << v.pitch
                                            << " brightness " << v.brightness);
            const ClipAnalysis a = ClipAnalysis::of(v.samples, clip->sampleRate);
            EXPECT_LT(a.share(0, 80), 0.10f);
            EXPECT_GE(a.share(150, 2000), 0.35f);
        }
    }
}

// Hits, footsteps and shots come in takes of their own noise, so a flurry never repeats one waveform; the
// hits also in a duller rendering for soft blows.
TEST_F(ShippedSounds, RepeatedSoundsHaveTakesThatDiffer) {
    for (const char* name : {"hit_light", "hit_heavy", "punch", "footstep", "shot"}) {
        SCOPED_TRACE(name);
        const AudioClip* clip = bank_->find(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_GE(clip->takeCount(), 3);
        const auto& first = clip->variants[static_cast<std::size_t>(clip->pickVariant(1.0f, 0, 1.0f))];
        const auto& second = clip->variants[static_cast<std::size_t>(clip->pickVariant(1.0f, 1, 1.0f))];
        EXPECT_EQ(first.take, 0);
        EXPECT_EQ(second.take, 1);
        EXPECT_LT(highsCorrelation(first.samples, second.samples), 0.8);
    }
    for (const char* name : {"hit_light", "hit_heavy", "punch"}) {
        const AudioClip* clip = bank_->find(name);
        ASSERT_NE(clip, nullptr);
        const auto& dull = clip->variants[static_cast<std::size_t>(clip->pickVariant(1.0f, 0, 0.0f))];
        const auto& bright = clip->variants[static_cast<std::size_t>(clip->pickVariant(1.0f, 0, 1.0f))];
        EXPECT_LT(dull.brightness, bright.brightness) << name;
        EXPECT_LT(ClipAnalysis::of(dull.samples, clip->sampleRate).centroidHz,
                  ClipAnalysis::of(bright.samples, clip->sampleRate).centroidHz)
            << name;
    }
}

// The long tonal cues sit at least 3 dB (LUFS-like) under both hits in the mix, at every pitch they play,
// so a blow always reads over a star or an alarm.
TEST_F(ShippedSounds, TonalCuesSitUnderTheHits) {
    float quietestHit = 1e9f;
    for (const char* name : {"hit_light", "hit_heavy"}) {
        const AudioClip* clip = bank_->find(name);
        ASSERT_NE(clip, nullptr);
        quietestHit = std::min(
            quietestHit,
            inMixLoudness(*clip, clip->variants[static_cast<std::size_t>(clip->pickVariant(1.0f, 0, 1.0f))]));
    }
    for (const char* name :
         {"star", "gong", "chest", "warning", "victory", "defeat", "motor_hum", "refuse", "wave_alert"}) {
        const AudioClip* clip = bank_->find(name);
        ASSERT_NE(clip, nullptr) << name;
        for (const ClipVariant& v : clip->variants)
            EXPECT_LE(inMixLoudness(*clip, v), quietestHit - 3.0f) << name << " at pitch " << v.pitch;
    }
}

// The three stars of a result rise a step each (pitches 1, 1.12, 1.24): each is a rendering of its own, not
// the nearest one played three times.
TEST_F(ShippedSounds, StarHasARenderingForEachStepOfItsRise) {
    const AudioClip* star = bank_->find("star");
    ASSERT_NE(star, nullptr);
    for (int k = 0; k < 3; ++k) {
        const float pitch = 1.0f + 0.12f * static_cast<float>(k);
        EXPECT_NEAR(star->variants[static_cast<std::size_t>(star->nearestVariant(pitch))].pitch, pitch,
                    0.005f);
    }
}

// Victory rises to its top note; defeat falls away: the spectrum's centre of the end against the start.
TEST_F(ShippedSounds, VictoryRisesAndDefeatFalls) {
    const AudioClip* victory = bank_->find("victory");
    const AudioClip* defeat = bank_->find("defeat");
    ASSERT_NE(victory, nullptr);
    ASSERT_NE(defeat, nullptr);
    auto centroid = [](const AudioClip& clip, float from, float to) {
        return ClipAnalysis::of(slice(clip.variants[0].samples, from, to, clip.sampleRate), clip.sampleRate)
            .centroidHz;
    };
    EXPECT_GT(centroid(*victory, 0.4f, 1.0f), centroid(*victory, 0.0f, 0.1f) * 1.3f);
    EXPECT_LT(centroid(*defeat, 1.0f, 1.6f), centroid(*defeat, 0.0f, 0.2f) * 0.8f);
}

TEST_F(ShippedSounds, HitsAreTheLoudestInTheMix) {
    // The loudest 50 ms of each clip at its own playback volume: hits sit on top of the interface sounds
    // and the motor.
    auto inMix = [&](const char* name) {
        const AudioClip* clip = bank_->find(name);
        if (!clip) return -200.0f;
        const ClipAnalysis a =
            ClipAnalysis::of(clip->variants[clip->nearestVariant(1.0f)].samples, clip->sampleRate);
        return a.loudestDb + 20.0f * std::log10(clip->volume);
    };
    for (const char* quiet : {"motor_hum", "footstep", "button", "coin", "star", "chest", "warning",
                              "victory", "defeat", "combo_lost", "refuse", "wave_alert"}) {
        EXPECT_GT(inMix("hit_heavy"), inMix(quiet) + 3.0f) << quiet;
        EXPECT_GT(inMix("hit_light"), inMix(quiet)) << quiet;
    }
}

TEST_F(ShippedSounds, LengthOnlyBankMatchesTheRenderedOneInShape) {
    Log log(LogLevel::Off);
    const SoundBank shapes = SoundBank::load(std::filesystem::path(GEARBRAWL_CONTENT_DIR) / "sounds", 44100,
                                             log, SoundBank::Render::LengthOnly);
    ASSERT_EQ(shapes.clips().size(), bank_->clips().size());
    for (const AudioClip& shape : shapes.clips()) {
        SCOPED_TRACE(shape.name);
        const AudioClip* real = bank_->find(shape.name);
        ASSERT_NE(real, nullptr);
        EXPECT_EQ(shape.loop, real->loop);
        EXPECT_FLOAT_EQ(shape.volume, real->volume);
        ASSERT_EQ(shape.variants.size(), real->variants.size());
        for (std::size_t v = 0; v < shape.variants.size(); ++v) {
            EXPECT_FLOAT_EQ(shape.variants[v].pitch, real->variants[v].pitch);
            EXPECT_EQ(shape.variants[v].take, real->variants[v].take);
            EXPECT_FLOAT_EQ(shape.variants[v].brightness, real->variants[v].brightness);
            EXPECT_EQ(shape.variants[v].length(), real->variants[v].samples.size());
            EXPECT_TRUE(shape.variants[v].samples.empty()) << "a shape holds no sound";
        }
    }
}

}  // namespace
}  // namespace gb
