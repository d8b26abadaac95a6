/*
 * Checks the WAV output byte by byte and the recorder that feeds it from an offline mixer. A
 * WavWriter is opened, given interleaved 16-bit samples and finished; until then the data lives
 * under the final name plus ".part", so a failed or abandoned recording never looks like a whole
 * one. MixRecorder turns elapsed seconds into whole frames and carries the remainder to its next
 * call.
 */
#include "engine/audio/MixRecorder.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gb {
namespace {

// A file that cannot be opened gives an empty vector, so a missing file shows up as a wrong size.
std::vector<unsigned char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Needs four bytes from `at` on, unchecked. The top byte is widened to unsigned before its shift,
// since 0x80 or more shifted by 24 does not fit a signed int.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavWriter, WritesStereoPcmWithItsSizesFilledIn) {
    test::TempDir dir;
    const auto file = dir.path() / "mix.wav";
    WavWriter writer(file, 44100, 2);
    ASSERT_TRUE(writer.open()) << writer.error();
    EXPECT_FALSE(std::filesystem::exists(file)) << "the file appears only when it is complete";
    // Two channels make these four samples two frames, and the second block adds one: 3 frames of
    // 4 bytes, 12 bytes of data after the 44-byte header. The extremes show that sign and range
    // survive.
    const std::vector<std::int16_t> first = {1, -1, 32767, -32768};
    const std::vector<std::int16_t> second = {300, -300};
    ASSERT_TRUE(writer.append(first));
    ASSERT_TRUE(writer.append(second));
    ASSERT_TRUE(writer.finish()) << writer.error();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "mix.wav.part"));

    const auto b = bytesOf(file);
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own first 8 bytes: 44 + 12 - 8 = 48.
    EXPECT_EQ(le32(b, 4), 36u + 12u);
    EXPECT_EQ(le16(b, 22), 2);  // channels
    EXPECT_EQ(le32(b, 24), 44100u);
    EXPECT_EQ(le32(b, 28), 44100u * 4u);
    EXPECT_EQ(le16(b, 32), 4);
    EXPECT_EQ(le16(b, 34), 16);
    EXPECT_EQ(le32(b, 40), 12u);
    // Data starts at byte 44 with 2 bytes a sample, so the third sample is at 48, the fourth at 50
    // and the sixth at 54.
    EXPECT_EQ(static_cast<std::int16_t>(le16(b, 48)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(le16(b, 50)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(le16(b, 54)), -300);
    EXPECT_EQ(writer.frames(), 3u);
}

TEST(WavWriter, AFolderThatIsNotThereIsAFailureWithItsReason) {
    test::TempDir dir;
    WavWriter writer(dir.path() / "missing" / "mix.wav", 44100, 2);
    EXPECT_FALSE(writer.open());
    EXPECT_FALSE(writer.error().empty());
    EXPECT_FALSE(writer.append({0, 0}));
    EXPECT_FALSE(writer.finish());
}

TEST(WavWriter, AWriterDroppedUnfinishedLeavesNothing) {
    test::TempDir dir;
    {
        // The inner scope destroys the writer while the folder still exists, so what its
        // destructor leaves behind can be looked at.
        WavWriter writer(dir.path() / "mix.wav", 44100, 2);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.append({5, 5}));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(WavWriter, NeverWritesThroughALink) {
    test::TempDir dir;
    const auto victim = dir.path() / "victim.txt";
    { std::ofstream(victim) << "keep me"; }
    // The link sits at the temporary name, the one open would create. Following it would overwrite
    // the victim's text.
    std::filesystem::create_symlink(victim, dir.path() / "mix.wav.part");
    WavWriter writer(dir.path() / "mix.wav", 44100, 2);
    EXPECT_FALSE(writer.open());
    const auto kept = bytesOf(victim);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
}

TEST(MixRecorder, RendersExactlyTheTimeThatPassedCarryingTheFraction) {
    test::TempDir dir;
    Log log(LogLevel::Off);
    auto audio = MixerAudio::offline(log);
    MixRecorder recorder(*audio, dir.path() / "mix.wav");
    ASSERT_TRUE(recorder.open());
    // 1/60 s is 735 frames; 1/144 s is 306.25, whose quarters must add up rather than be lost.
    for (int i = 0; i < 60; ++i) recorder.advance(1.0 / 60.0);
    EXPECT_EQ(recorder.frames(), 44100u);
    for (int i = 0; i < 144; ++i) recorder.advance(1.0 / 144.0);
    // 144 steps of 306.25 frames make another 44100. 1/144 has no exact binary form, so the sum
    // may fall a hair short of a whole frame, hence the tolerance of one.
    EXPECT_NEAR(static_cast<double>(recorder.frames()), 88200.0, 1.0);
    ASSERT_TRUE(recorder.finish());
    EXPECT_EQ(le32(bytesOf(dir.path() / "mix.wav"), 40), recorder.frames() * 4u);
}

}  // namespace
}  // namespace gb
