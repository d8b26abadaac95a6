// The sound folder may hold anything: a recipe too large to be one is told and stays silent, unread, and the
// good recipes beside it play.

#include "engine/audio/SoundBank.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace gb {
namespace {

TEST(SoundBankFiles, AHugeRecipeIsToldAndSilentWhileTheOthersPlay) {
    test::TempDir dir;
    std::ofstream(dir.path() / "beep.json")
        << R"({"duration": 0.2, "layers": [{"wave": "sine", "freq": 440, "envelope": {"attack": 0.01, "decay": 0.1}}]})";
    // Sparse: as large as a reader would swallow whole, without the test writing it.
    std::ofstream(dir.path() / "huge.json") << "{";
    std::filesystem::resize_file(dir.path() / "huge.json", ContentReader::kMaxFileBytes + 1);
    Log log(LogLevel::Off);
    const SoundBank bank = SoundBank::load(dir.path(), 8000, log, SoundBank::Render::LengthOnly);
    ASSERT_EQ(bank.errors().size(), 1u);
    EXPECT_EQ(bank.errors()[0], "huge.json: is " + std::to_string(ContentReader::kMaxFileBytes + 1) +
                                    " bytes long; at most " + std::to_string(ContentReader::kMaxFileBytes) +
                                    " are read");
    ASSERT_NE(bank.find("huge"), nullptr) << "the clip exists, silent";
    ASSERT_NE(bank.find("beep"), nullptr);
    EXPECT_EQ(bank.clips().size(), 2u);
}

}  // namespace
}  // namespace gb
