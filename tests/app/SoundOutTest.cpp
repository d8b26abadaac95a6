/*
 * Plays seeded fights with the sound written to a WAV file, then parses the file and judges it as
 * numbers: format, peak, loudness, length and repeatability. Two tests cover how the option is
 * parsed and what a run returns when its file cannot be created. The listener test reads no file:
 * it steps a live app frame by frame and compares the audio system with the active camera.
 */
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/graphics/CameraComponent.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Zero fields and no samples mean the file was missing, too short or not a WAV. In stereo the
// samples alternate left and right, so one moment takes two entries.
struct Recording {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads the plain 44-byte header the game writes, then the samples.
Recording readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Recording r;
    // The size is tested first so that the fixed offsets read below exist. Bytes 4 to 7 hold a
    // length and are not compared.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0)
        return r;
    r.channels = b[22] | (b[23] << 8);
    // The least significant byte comes first: 44100 is stored as 0x44, 0xAC, 0, 0, and 68 + 172 *
    // 256 = 44100.
    r.sampleRate = static_cast<int>(b[24] | (b[25] << 8) | (b[26] << 16) | (b[27] << 24));
    r.bits = b[34] | (b[35] << 8);
    // The bound drops an odd last byte. The cast restores the sign: 0xFF 0xFF joins to 65535 and
    // becomes -1.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        r.samples.push_back(static_cast<std::int16_t>(b[i] | (b[i + 1] << 8)));
    return r;
}

// Returns the exit code of the run. The app is local, so it is destroyed before the caller opens
// the file.
int runWithSoundOut(const gb::app::Options& options) {
    gb::app::GameApp app(options);
    return app.run();
}

// The parameter is the level to fight.
class SoundOut : public ::testing::TestWithParam<int> {};

// The fight as a player hears it, through the same mixer, bus and limiter as the device: never at full scale,
// never nearly silent, stereo at 44.1 kHz.
TEST_P(SoundOut, AFightsMixNeverReachesFullScaleAndIsHeard) {
    gb::test::TempDir dir;
    gb::app::Options o = gb::test::autoplayOptions(dir.path(), GetParam(), 1, 240);
    o.soundOut = (dir.path() / "fight.wav").string();
    ASSERT_EQ(runWithSoundOut(o), 0);
    const Recording r = readWav(o.soundOut);
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.sampleRate, 44100);
    EXPECT_EQ(r.bits, 16);
    // Two channels make 88200 values a second. Stopping here on an empty recording also keeps the
    // mean below from dividing by zero.
    ASSERT_GT(r.samples.size(), 44100u * 2u) << "at least a second of fight";
    int fullScale = 0;
    double power = 0.0;
    for (std::int16_t s : r.samples) {
        // Counts both ends of the range: 32767, -32767 and -32768, whose absolute value fits an
        // int but not 16 bits.
        fullScale += std::abs(static_cast<int>(s)) >= 32767 ? 1 : 0;
        power += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(power / static_cast<double>(r.samples.size())) / 32768.0;
    EXPECT_EQ(fullScale, 0);
    // -45 dB is about 0.0056 of full scale, an RMS near 184 in sample units. The floor of 1e-9
    // keeps the logarithm finite: pure silence reads -180 dB and fails.
    EXPECT_GT(20.0 * std::log10(std::max(rms, 1e-9)), -45.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, SoundOut, ::testing::Values(1, 5, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest allows no spaces in a test name, so the text goes
                             // through testName.
                             return gb::test::testName("level " + std::to_string(info.param));
                         });

TEST(SoundOutFile, TheSameSeedWritesTheSameSound) {
    gb::test::TempDir dir;
    std::vector<std::int16_t> first;
    for (int run = 0; run < 2; ++run) {
        // Each run has a data directory of its own, so nothing the first one stores there can
        // change the second.
        gb::app::Options o = gb::test::autoplayOptions(dir.path() / std::to_string(run), 1, 1, 8);
        o.soundOut = (dir.path() / ("fight" + std::to_string(run) + ".wav")).string();
        ASSERT_EQ(runWithSoundOut(o), 0);
        const Recording r = readWav(o.soundOut);
        // 8 s of game time, to the frame.
        EXPECT_EQ(r.samples.size(), 8u * 44100u * 2u);
        if (run == 0)
            first = r.samples;
        else
            EXPECT_TRUE(r.samples == first) << "the mix of a seed differs between two runs";
    }
}

TEST(SoundOutFile, AFileThatCannotBeWrittenFailsTheRun) {
    gb::test::TempDir dir;
    gb::app::Options o = gb::test::autoplayOptions(dir.path(), 1, 1, 2);
    // The parent folder does not exist, so the file cannot be created.
    o.soundOut = (dir.path() / "no-such-folder" / "fight.wav").string();
    EXPECT_EQ(runWithSoundOut(o), 1);
    EXPECT_FALSE(std::filesystem::exists(o.soundOut));
}

TEST(SoundOutFile, TheFlagTakesAFileAndRefusesAnEmptyName) {
    std::string program = "gearbrawl", flag = "--sound-out", file = "fight.wav", empty;
    char* named[] = {program.data(), flag.data(), file.data()};
    const gb::app::ParseResult ok = gb::app::parseOptions(3, named);
    ASSERT_TRUE(ok.options);
    EXPECT_EQ(ok.options->soundOut, "fight.wav");
    // The empty string still counts as an argument, so this tests an empty value and not a missing
    // one.
    char* blank[] = {program.data(), flag.data(), empty.data()};
    const gb::app::ParseResult refused = gb::app::parseOptions(3, blank);
    EXPECT_FALSE(refused.options);
    EXPECT_EQ(refused.exitCode, 2);
}

// The arena's camera is the listener: a sound on the right of the picture is heard on the right.
TEST(SoundOutFile, TheArenaIsHeardFromItsCamera) {
    gb::test::TempDir dir;
    gb::app::Options o = gb::test::autoplayOptions(dir.path(), 1, 1, 3);
    o.soundOut = (dir.path() / "fight.wav").string();
    gb::app::GameApp app(o);
    int code = -1;
    ASSERT_TRUE(app.init(code));
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.runFrame());
    gb::CameraComponent* camera = gb::activeCamera(*app.engine().currentScene());
    ASSERT_NE(camera, nullptr);
    const gb::Camera view = camera->camera();
    const gb::AudioSystem& audio = app.engine().audio();
    ASSERT_TRUE(audio.hasListener());
    EXPECT_LT(glm::length(audio.listenerPosition() - view.position), 1e-3f);
    EXPECT_GT(glm::dot(audio.listenerRight(), view.right()), 0.999f);
    // Three units ahead and three to the right put the point 45 degrees right of the view
    // direction.
    const glm::vec3 onTheRight = view.position + 3.0f * view.forward() + 3.0f * view.right();
    const gb::VoiceMix mix = app.engine().audio().placement(onTheRight);
    EXPECT_GT(mix.right, 1.5f * mix.left);
}

}  // namespace
