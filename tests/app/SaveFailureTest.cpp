#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using gb::app::exitcode::kUnsavedProgress;

struct GameRun {
    int code = -1;
    std::string output;  // stdout and stderr together
    nlohmann::json result;
};

nlohmann::json lastObject(const std::string& output) {
    const auto at = output.rfind("\n{");
    const std::string line = output.substr(at == std::string::npos ? 0 : at + 1);
    return nlohmann::json::parse(line, nullptr, false);
}

// The real program, as the player starts it.
GameRun runGame(const std::string& args) {
    GameRun r;
    FILE* pipe = ::popen((std::string(GEARBRAWL_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.result = lastObject(r.output);
    return r;
}

// The program in this process, so a test disk can stand under its store.
GameRun runInProcess(const std::filesystem::path& data, int level, std::uint32_t seed = 3) {
    gb::app::Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.logLevel = "off";
    o.autoplay = true;
    o.viaGarage = true;
    o.level = level;
    o.json = true;
    o.seed = seed;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    GameRun r;
    {
        gb::app::GameApp app(o);
        r.code = app.run();
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    r.output = out + ::testing::internal::GetCapturedStderr();
    r.result = lastObject(out);
    return r;
}

std::string viaGarage(const std::filesystem::path& data, int level, std::uint32_t seed = 3) {
    return "--headless --autoplay --via-garage --seed " + std::to_string(seed) +
           " --json --log off --level " + std::to_string(level) + " --data-dir " + data.string();
}

// A player who has won level 1 and holds 500 coins.
void saveWonFirstLevel(const std::filesystem::path& data) {
    gb::Log log(gb::LogLevel::Off);
    auto store = gb::ProgressStore::open(data, log, [] { return std::string("20260101-120000"); });
    store->setInt(gb::keys::kGlobalCoinsCount, 500);
    store->setInt(gb::keys::numbered(gb::keys::kArenaLevelNumber, 1), 3);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file system of 64 KB: the fight is played, but its pay cannot be stored. That is said, and the run does
// not pass for a success.
void expectUnsavedRunIsTold(const GameRun& r) {
    EXPECT_EQ(r.code, kUnsavedProgress) << r.output;
    EXPECT_NE(r.output.find("could not be saved (the disk is full)"), std::string::npos) << r.output;
    ASSERT_TRUE(r.result.is_object()) << r.output;
    EXPECT_FALSE(r.result["progress_saved"].get<bool>());
    EXPECT_TRUE(r.result["victory"].get<bool>()) << "the game goes on from memory";
}

// The pay that cannot be stored is a won fight's, and the bot, like a person, loses the odd fight on level
// 1: a lost run is played again, as another fight (the next seed), on a fresh small disk, until it is won.
constexpr std::uint32_t kFirstSeed = 3;
constexpr int kMostTries = 5;

TEST(SaveFailureTest, ARunOnASmallDiskSaysItsProgressIsLostAndExitsFive) {
    GameRun r;
    for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kMostTries; ++seed) {
        gb::test::TempDir dir;
        gb::test::FaultyDisk small(64 * 1024);
        r = runInProcess(dir.path() / "data", 1, seed);
        EXPECT_EQ(r.code, kUnsavedProgress) << r.output;
        if (r.result.is_object() && r.result["victory"].get<bool>()) break;
    }
    expectUnsavedRunIsTold(r);
}

TEST(SaveFailureTest, ARunOnARealSixtyFourKilobyteFileSystemExitsFive) {
    GameRun r;
    for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kMostTries; ++seed) {
        gb::test::TempDir dir;
        const auto mountPoint = dir.path() / "small";
        std::filesystem::create_directories(mountPoint);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "this machine does not let the test mount a small file system";
        r = runGame(viaGarage(mountPoint / "data", 1, seed));
        ::umount(mountPoint.c_str());
        EXPECT_EQ(r.code, kUnsavedProgress) << r.output;
        if (r.result.is_object() && r.result["victory"].get<bool>()) break;
    }
    expectUnsavedRunIsTold(r);
}

// Saving the same run on a disk with room exits 0 and says so in the result.
TEST(SaveFailureTest, ARunWhoseProgressIsSavedExitsZero) {
    gb::test::TempDir dir;
    const GameRun r = runInProcess(dir.path(), 1);
    EXPECT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(r.result.is_object()) << r.output;
    EXPECT_TRUE(r.result["progress_saved"].get<bool>());
}

// A write-protected save: the player goes on from the progress it holds (level 2 is open, the coins are
// there), the file is left as it was, and the progress of the run is reported as lost.
TEST(SaveFailureTest, AReadOnlySaveIsPlayedFromAndLeftAlone) {
    gb::test::TempDir dir;
    saveWonFirstLevel(dir.path());
    const std::string before = readFile(dir.path() / "progress.db");
    GameRun r;
    {
        gb::test::FaultyDisk readOnly(gb::test::FaultyDisk::kUnlimited, true);
        r = runInProcess(dir.path(), 2);
    }
    EXPECT_EQ(r.code, kUnsavedProgress) << r.output;
    EXPECT_NE(r.output.find("read-only"), std::string::npos) << r.output;
    ASSERT_TRUE(r.result.is_object()) << r.output;
    EXPECT_GE(r.result["wallet_coins"].get<int>(), 500);
    EXPECT_FALSE(r.result["progress_saved"].get<bool>());
    EXPECT_TRUE(readFile(dir.path() / "progress.db") == before) << "a read-only save was written to";
}

// The same with a file the system itself refuses to write: a read-only bind mount of the file as root (who
// may write any file), its mode otherwise.
TEST(SaveFailureTest, ARealReadOnlyFileIsPlayedFromAndLeftAlone) {
    gb::test::TempDir dir;
    saveWonFirstLevel(dir.path());
    const auto file = dir.path() / "progress.db";
    const std::string before = readFile(file);
    const bool mounted =
        ::geteuid() == 0 && ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (mounted) {
        if (::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount(file.c_str());
            GTEST_SKIP() << "this machine does not let the test make a read-only mount";
        }
    } else if (::geteuid() == 0) {
        GTEST_SKIP() << "this machine does not let the test make a read-only mount";
    } else {
        ::chmod(file.c_str(), 0444);
    }
    const GameRun r = runGame(viaGarage(dir.path(), 2));
    if (mounted) ::umount(file.c_str());
    EXPECT_EQ(r.code, kUnsavedProgress) << r.output << " (3 would be level 2 locked: nothing loaded)";
    ASSERT_TRUE(r.result.is_object()) << r.output;
    EXPECT_GE(r.result["wallet_coins"].get<int>(), 500);
    EXPECT_TRUE(readFile(file) == before);
}

// A progress table without its primary key holds the player's progress: it is loaded, the original is kept
// aside, and from then on the game saves as usual.
TEST(SaveFailureTest, AProgressTableWithoutItsPrimaryKeyIsLoadedAndSavedAgain) {
    gb::test::TempDir dir;
    {
        gb::test::RawDb raw(dir.path() / "progress.db");
        ASSERT_EQ(raw.exec("CREATE TABLE progress(key, kind, value);"
                           "INSERT INTO progress VALUES('GlobalCoinsCount', 1, 500);"
                           "INSERT INTO progress VALUES('ArenaLvlNum1', 1, 3);"),
                  SQLITE_OK);
    }
    const GameRun first = runGame(viaGarage(dir.path(), 2));
    ASSERT_EQ(first.code, 0) << first.output << " (3 would be level 2 locked: nothing loaded)";
    EXPECT_GE(first.result["wallet_coins"].get<int>(), 500);
    EXPECT_EQ(first.result["energy"], 9);
    bool aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        aside = aside || entry.path().filename().string().starts_with("progress.db.corrupt-");
    EXPECT_TRUE(aside) << "the original table is kept";

    const GameRun second = runGame(viaGarage(dir.path(), 2));
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_EQ(second.result["energy"], 8) << "the first run's progress was saved";
    EXPECT_GE(second.result["wallet_coins"].get<int>(), first.result["wallet_coins"].get<int>());
}

}  // namespace
