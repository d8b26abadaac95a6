// settings.json is the player's own file: whatever it holds, the game starts, on the defaults for what it
// cannot use, and says so.

#include "engine/core/Log.h"
#include "engine/platform/UserSettings.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace gb {
namespace {

// One faulty file and what must come of it. The volumes tell how far the damage spreads: a fault
// in one field costs that field its value, a fault in the whole text costs them all.
struct BadSettings {
    const char* name;
    std::string text;
    const char* fault;   // said in a warning that names the file
    float masterVolume;  // what the game then uses
    float soundVolume;
};

// GoogleTest finds this by the argument's namespace and prints the short name instead of the
// fields, one of which can hold over 200000 characters.
void PrintTo(const BadSettings& c, std::ostream* os) {
    *os << c.name;
}

class BadSettingsFile : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BadSettingsFile, KeepsTheDefaultsOfWhatItCannotUseAndWarns) {
    const BadSettings& c = GetParam();
    test::TempDir dir;
    const auto file = dir.path() / "settings.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load reads the file.
    std::ofstream(file, std::ios::binary) << c.text;
    Log log(LogLevel::Off);
    log.startCapture();
    UserSettings settings;
    settings.load(file, log);
    EXPECT_EQ(settings.masterVolume(), c.masterVolume);
    EXPECT_EQ(settings.soundVolume(), c.soundVolume);
    // No case sets fullscreen or shadows, so these two must keep their defaults whatever else the
    // file holds.
    EXPECT_FALSE(settings.fullscreen());
    EXPECT_TRUE(settings.shadows());
    bool told = false;
    for (const LogLine& line : log.captured()) {
        EXPECT_LE(line.text.size(), 300u) << "a bounded message, not the value itself";
        // One and the same line must be a warning, name the file and state the fault; three lines
        // with one part each would not do.
        told =
            told || (line.level == LogLevel::Warn && line.text.find("settings.json") != std::string::npos &&
                     line.text.find(c.fault) != std::string::npos);
    }
    EXPECT_TRUE(told) << "no warning with \"" << c.fault << "\"";
}

// The brackets balance, so depth is the only thing wrong with it; a parser that recursed once per
// bracket could run out of stack.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFile,
    ::testing::Values(
        BadSettings{"too large a number", R"({"masterVolume": 1e400})", "too large", 1.0f, 0.8f},
        BadSettings{"too small a number", R"({"masterVolume": -1e400})", "too large", 1.0f, 0.8f},
        BadSettings{"beyond a float", R"({"masterVolume": 1e300, "soundVolume": 0.5})", "'masterVolume'",
                    1.0f, 0.5f},
        BadSettings{"nested 100000 deep", R"({"masterVolume": )" + kDeep + "}", "nest deeper", 1.0f, 0.8f},
        BadSettings{"a wrong type beside a good value", R"({"masterVolume": 0.25, "soundVolume": "loud"})",
                    "'soundVolume'", 0.25f, 0.8f},
        BadSettings{"cut short", R"({"masterVolume": 0.3, "sound)", "not valid JSON", 1.0f, 0.8f},
        BadSettings{"a list", "[1, 2]", "must be an object", 1.0f, 0.8f},
        BadSettings{"a misspelt name", R"({"mastervolume": 0.1, "soundVolume": 0.2})",
                    "'mastervolume': unknown field", 1.0f, 0.2f},
        BadSettings{"bytes that are no text", "\xff\xfe\x00\x01", "not valid JSON", 1.0f, 0.8f}),
    test::PrintedName());

// Something other than a file in its place: a fifo would block a reader forever, a folder reads as nothing.
TEST(UserSettings, AFifoOrAFolderInItsPlaceIsNoFileAndNoHang) {
    test::TempDir dir;
    const auto fifo = dir.path() / "fifo-settings.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = dir.path() / "folder-settings.json";
    std::filesystem::create_directory(folder);
    for (const auto& file : {fifo, folder}) {
        Log log(LogLevel::Off);
        log.startCapture();
        UserSettings settings;
        // Opening a fifo for reading waits for a writer, and none ever comes here, so load has to
        // look at the kind of file before it opens it.
        settings.load(file, log);
        EXPECT_EQ(settings.masterVolume(), 1.0f);
        ASSERT_EQ(log.captured().size(), 1u) << file;
        EXPECT_NE(log.captured()[0].text.find("is not a plain file"), std::string::npos)
            << log.captured()[0].text;
    }
}

TEST(UserSettings, SavedChoicesComeBackAndALinkAtTheTemporaryIsNotWrittenThrough) {
    test::TempDir dir;
    const auto file = dir.path() / "settings.json";
    Log log(LogLevel::Off);
    log.startCapture();
    {
        UserSettings settings;
        // The file does not exist yet. Load still comes first, because save is given no path of
        // its own.
        settings.load(file, log);
        settings.setMasterVolume(0.5f);
        settings.setShadows(false);
        ASSERT_TRUE(settings.save(log));
    }
    // A fresh object, so the values checked next can only have come from the file.
    UserSettings again;
    again.load(file, log);
    EXPECT_EQ(again.masterVolume(), 0.5f);
    EXPECT_FALSE(again.shadows());

    // A link planted where the temporary goes: the save is refused and what it points at stays as it was.
    const auto target = dir.path() / "precious.txt";
    std::ofstream(target) << "keep";
    // Save writes to this name first, so following the link would overwrite precious.txt.
    std::filesystem::create_symlink(target, dir.path() / "settings.json.tmp");
    again.setMasterVolume(0.75f);
    EXPECT_FALSE(again.save(log));
    std::ifstream in(target);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    EXPECT_TRUE(
        log.contains("Cannot save the settings: " + (dir.path() / "settings.json.tmp").string() +
                     " is a symbolic link; the game does not write through links. Remove it and start "
                     "again."));
}

}  // namespace
}  // namespace gb
