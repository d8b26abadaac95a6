#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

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
    {"hit_light", 0.5f}, {"hit_heavy", 1.0f}, {"explosion", 3.0f}, {"motor_hum", 2.0f}, {"footstep", 0.4f},
    {"plasma", 1.0f},    {"shot", 0.8f},      {"coin", 1.0f},      {"button", 0.2f},    {"star", 1.5f},
    {"gong", 5.0f},      {"warning", 2.0f},   {"chest", 2.0f}};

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

TEST_F(ShippedSounds, MotorHumLoopsWithoutAClick) {
    const AudioClip* hum = bank_->find("motor_hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->loop);
    EXPECT_GE(hum->variants.size(), 3u);
    for (const ClipVariant& v : hum->variants) {
        SCOPED_TRACE(v.pitch);
        const ClipAnalysis a = ClipAnalysis::of(v.samples, hum->sampleRate);
        EXPECT_LE(a.seamStep, a.largestStep);
        EXPECT_LT(a.seamStep, 0.05f);
    }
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
    for (const char* quiet : {"motor_hum", "footstep", "button", "coin", "star", "chest", "warning"}) {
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
            EXPECT_EQ(shape.variants[v].samples.size(), real->variants[v].samples.size());
        }
    }
}

}  // namespace
}  // namespace gb
