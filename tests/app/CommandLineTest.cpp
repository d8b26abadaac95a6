#include "engine/core/Log.h"
#include "engine/store/InstanceLock.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct GameRun {
    int code = -1;
    std::string output;  // stdout and stderr together
};

GameRun runGame(const std::string& args, const std::string& env = {}) {
    const std::string command =
        (env.empty() ? "" : "env " + env + " ") + std::string(GEARBRAWL_BINARY) + " " + args + " 2>&1";
    GameRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLineTest, HelpExitsZeroAndBadInputExitsTwoWithAReason) {
    EXPECT_EQ(runGame("--help").code, 0);
    const char* bad[] = {"--no-such-flag",
                         "--frames -3",
                         "--frames abc",
                         "--seconds 0",
                         "--scene moon",
                         "--log loud",
                         "--seed -1",
                         "--loadout 0,0,0,0,7,-1,0,-1",
                         "--autoplay --loadout 0,0,0",
                         "--autoplay --upgrades 5",
                         "--upgrades 2",
                         "--levels 1-9",
                         "--balance --levels 9-3",
                         "--balance --levels 0-5",
                         "--balance --levels 1-112",
                         "--balance --seeds 0",
                         "--balance --out ''",
                         "--balance --autoplay --level 2"};
    // Numbers past what the stop tests can reach, and texts that only look like values. Each has a stop of
    // its own too, so one taken by mistake ends instead of running on.
    const char* hostile[] = {"--headless --frames 3 --seconds nan",
                             "--headless --frames 3 --seconds inf",
                             "--headless --frames 3 --seconds 1e400",
                             "--headless --frames 3 --seconds 20000000",
                             "--headless --seconds 1 --frames 9223372036854775808",
                             "--headless --seconds 1 --frames 99999999999999999999999",
                             "--headless --seconds 1 --frames 0",
                             "--headless --seconds 1 --frames 0x10",
                             "--headless --seconds 1 --frames ' 5'",
                             "--headless --frames 3 --size 4294967616x720",
                             "--headless --frames 3 --size 1280x720junk",
                             "--headless --frames 3 --size 1280x",
                             "--headless --frames 3 --size +1280x720",
                             "--headless --frames 3 --data-dir ''",
                             "--headless --frames 3 --screenshot ''",
                             "--headless --frames 3 --content-dir ''",
                             "--headless --frames 3 --content-dir /no/such/folder",
                             "--headless --demo rig --autoplay --level 1"};
    const auto refused = [](const char* args) {
        const GameRun r = runGame(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.output.find("Usage"), std::string::npos) << args;
        // One line of reason first, short enough to read (no 309-digit bound).
        EXPECT_EQ(r.output.rfind("gearbrawl: ", 0), 0u) << args << "\n" << r.output.substr(0, 200);
        EXPECT_LE(r.output.find('\n'), 120u) << args << "\n" << r.output.substr(0, 400);
    };
    for (const char* args : bad) refused(args);
    for (const char* args : hostile) refused(args);
}

TEST(CommandLineTest, HeadlessRunGoesFromIntroToGarage) {
    gb::test::TempDir dir;
    const GameRun r = runGame("--headless --seconds 30 --data-dir " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Scenes loaded: intro, garage"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "progress.db"));
}

TEST(CommandLineTest, StartsInTheAskedScene) {
    gb::test::TempDir dir;
    const GameRun r = runGame("--headless --frames 3 --scene arena3 --data-dir " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Scenes loaded: arena3"), std::string::npos) << r.output;
}

TEST(CommandLineTest, CorruptStoreIsKeptAsideAndTheGameStartsFresh) {
    gb::test::TempDir dir;
    {
        std::ofstream out(dir.path() / "progress.db", std::ios::binary);
        for (int i = 0; i < 2000; ++i) out << "this is not a database\n";
    }
    const GameRun r = runGame("--headless --seconds 2 --data-dir " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    int asides = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("progress.db.corrupt", 0) == 0) {
            ++asides;
            std::ifstream in(e.path());
            std::string first;
            std::getline(in, first);
            EXPECT_EQ(first, "this is not a database");
        }
    }
    EXPECT_EQ(asides, 1);
    std::ifstream fresh(dir.path() / "progress.db", std::ios::binary);
    std::string header(15, '\0');
    fresh.read(header.data(), 15);
    EXPECT_EQ(header, "SQLite format 3");
}

TEST(CommandLineTest, ScreenshotWithoutAWindowFailsClearly) {
    gb::test::TempDir dir;
    const GameRun r = runGame("--screenshot " + (dir.path() / "x.png").string() + " --frames 2 --data-dir " +
                                  dir.path().string() + " 2>&1",
                              "SDL_VIDEODRIVER=no-such-driver");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
    EXPECT_EQ(runGame("--headless --screenshot x.png").code, 2) << "a screenshot needs real GL";
}

TEST(CommandLineTest, ThroughTheGarageALockedLevelIsRefusedWithExitThree) {
    gb::test::TempDir dir;
    const GameRun r =
        runGame("--headless --autoplay --via-garage --level 3 --json --data-dir " + dir.path().string());
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find("level 3 is locked"), std::string::npos) << r.output;
    EXPECT_EQ(runGame("--headless --autoplay --level 112").code, 2);
}

nlohmann::json lastResult(const GameRun& run) {
    const auto at = run.output.rfind('{');
    return nlohmann::json::parse(at == std::string::npos ? std::string() : run.output.substr(at), nullptr,
                                 false);
}

/// Level 1 through the garage on `dataDir`, played again until it is won, as a person would: each try is
/// another fight (the next seed; the same seed on the same progress replays the same fight), and each costs
/// its energy. At most `mostTries`; the results of the tries in order.
std::vector<nlohmann::json> playLevelOneUntilWon(const std::string& dataDir, int mostTries = 5) {
    std::vector<nlohmann::json> results;
    for (int seed = 3; seed < 3 + mostTries; ++seed) {
        const GameRun run = runGame("--headless --autoplay --via-garage --level 1 --seed " +
                                    std::to_string(seed) + " --json --log off --data-dir " + dataDir);
        EXPECT_EQ(run.code, 0) << run.output;
        results.push_back(lastResult(run));
        if (!results.back().is_object()) break;
        if (results.back()["victory"].get<bool>()) break;
    }
    return results;
}

// The core loop as a person plays it, by the bot through the interface: cold start, garage, level map,
// level 1, the fight (again until won: the bot, like a person, loses the odd one), back to the garage,
// collect. The store holds the result, the pay and the energy spent; a further run on the same data
// directory goes on from there.
TEST(CommandLineTest, TheBotPlaysTheCoreLoopThroughTheGarage) {
    gb::test::TempDir dir;
    const std::vector<nlohmann::json> tries = playLevelOneUntilWon(dir.path().string());
    ASSERT_FALSE(tries.empty());
    for (std::size_t i = 0; i < tries.size(); ++i) {
        ASSERT_TRUE(tries[i].is_object()) << "try " << i + 1;
        EXPECT_EQ(tries[i]["energy"], 9 - static_cast<int>(i)) << "each try costs one energy";
    }
    const nlohmann::json& r = tries.back();
    ASSERT_TRUE(r["victory"].get<bool>()) << r.dump();
    EXPECT_EQ(r["result_stars"], 3);
    EXPECT_GT(r["wallet_coins"].get<int>(), 0);
    const GameRun second =
        runGame("--headless --autoplay --via-garage --level 2 --seed 3 --json --log off --data-dir " +
                dir.path().string());
    ASSERT_EQ(second.code, 0) << second.output << " (level 2 opens once level 1 has a star)";
    const auto r2 = lastResult(second);
    ASSERT_TRUE(r2.is_object()) << second.output;
    EXPECT_EQ(r2["energy"], r["energy"].get<int>() - 1);
    EXPECT_GE(r2["wallet_coins"].get<int>(), r["wallet_coins"].get<int>());
}

// A wallet at the top of its range takes the fight's pay without wrapping round to a debt (level 1 played
// until a won fight has paid).
TEST(CommandLineTest, AFullWalletStaysFullThroughAFightsPay) {
    gb::test::TempDir dir;
    {
        gb::Log log(gb::LogLevel::Off);
        auto store = gb::ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); });
        store->setInt(gb::keys::kGlobalCoinsCount, std::numeric_limits<std::int32_t>::max());
        ASSERT_TRUE(store->flush());
    }
    const std::vector<nlohmann::json> tries = playLevelOneUntilWon(dir.path().string());
    ASSERT_FALSE(tries.empty());
    for (const nlohmann::json& r : tries) {
        ASSERT_TRUE(r.is_object());
        EXPECT_EQ(r["wallet_coins"].get<std::int64_t>(), 2147483647);
    }
    ASSERT_TRUE(tries.back()["victory"].get<bool>()) << tries.back().dump();
    EXPECT_GT(tries.back()["coins"].get<int>(), 0) << "the fight paid something";
}

TEST(CommandLineTest, ASecondCopyOnTheSameDataDirectoryIsRefused) {
    gb::test::TempDir dir;
    gb::InstanceLock holder;  // this test process plays the first copy
    std::string why;
    ASSERT_TRUE(holder.acquire(dir.path(), why)) << why;
    const GameRun refused = runGame("--headless --frames 1 --data-dir " + dir.path().string());
    EXPECT_EQ(refused.code, 4);
    EXPECT_NE(refused.output.find("already running"), std::string::npos) << refused.output;
    holder.release();
    EXPECT_EQ(runGame("--headless --frames 1 --data-dir " + dir.path().string()).code, 0);
}

TEST(CommandLineTest, ASecondWindowedCopyIsRefusedBeforeItOpensAWindow) {
    gb::test::TempDir dir;
    gb::InstanceLock holder;
    std::string why;
    ASSERT_TRUE(holder.acquire(dir.path(), why)) << why;
    // With a display to open and every log line shown, the refusal must come before the window does.
    for (const char* args : {"--frames 30 --log debug", "--frames 5 --log trace --screenshot unused.png"}) {
        const GameRun refused =
            runGame(std::string(args) + " --data-dir " + dir.path().string(),
                    "SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(refused.code, 4) << args << ": " << refused.output;
        std::string lower = refused.output;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(lower.find("window"), std::string::npos) << args << ": " << refused.output;
    }
}

}  // namespace
