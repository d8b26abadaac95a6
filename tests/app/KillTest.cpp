#include "game/flow/StoreKeys.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The game as a separate process, its output in a file.
pid_t spawnGame(const std::vector<std::string>& args, const std::filesystem::path& output) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
    }
    std::vector<std::string> words{GEARBRAWL_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Waits for the game; -SIGNAL when a signal ended it.
int waitFor(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string lastLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

std::vector<std::string> viaGarage(const std::filesystem::path& data, int seed) {
    return {"--headless", "--autoplay", "--via-garage",       "--level",    "1",          "--json", "--log",
            "off",        "--seed",     std::to_string(seed), "--data-dir", data.string()};
}

struct Progress {
    int coins = 0;
    int stars = 0;
};

// A SIGKILL can land anywhere: in the intro, while the garage writes its first keys, in the fight, at the
// collect, in the middle of a write. After every one the store must be intact, the game must start on it, and
// what was collected must still be there.
TEST(KillTest, FiftyKillsDuringPlayNeitherDamageTheStoreNorLoseCollectedProgress) {
#ifndef NDEBUG
    // What is under test is the store's file under kills, the same in every build; the optimised and the
    // sanitiser builds run it, and an unoptimised game would only take minutes longer for each run.
    GTEST_SKIP() << "run by the optimised builds";
#endif
    constexpr int kKills = 50;
    gb::test::TempDir data, logs;
    const auto output = logs.path() / "run.txt";

    // One run to the end: the first collected result, and how long a whole run takes here.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(waitFor(spawnGame(viaGarage(data.path(), 1), output)), 0) << lastLine(output);
    const auto whole = std::chrono::steady_clock::now() - start;
    const auto first = nlohmann::json::parse(lastLine(output));
    Progress collected{first["wallet_coins"].get<int>(), first["result_stars"].get<int>()};
    ASSERT_GT(collected.coins, 0);
    ASSERT_EQ(collected.stars, 3);

    // Kill moments are drawn over the shortest whole run seen, so that nearly every run is cut short; one
    // that ends first shortens the span.
    auto span = std::chrono::duration_cast<std::chrono::microseconds>(whole);
    std::mt19937 random(20261223);
    int killed = 0;
    for (int i = 0; killed < kKills; ++i) {
        ASSERT_LT(i, 4 * kKills) << "runs keep ending before their kill";
        SCOPED_TRACE("run " + std::to_string(i));
        {
            // Time passes between runs: the fight energy is full again, so every run can fight.
            gb::test::RawDb raw(data.path() / "progress.db");
            ASSERT_EQ(raw.exec("INSERT OR REPLACE INTO progress VALUES('" + std::string(gb::keys::kEnergy) +
                               "', 1, 10)"),
                      SQLITE_OK);
        }
        const auto began = std::chrono::steady_clock::now();
        const pid_t game = spawnGame(viaGarage(data.path(), 2 + i), output);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long long>(0, span.count())(random)));
        ::kill(game, SIGKILL);
        const int code = waitFor(game);
        if (code == -SIGKILL) {
            ++killed;
        } else {
            span = std::min(span, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - began));
            // It finished before the signal: its result is the new floor.
            ASSERT_EQ(code, 0) << lastLine(output);
            const auto r = nlohmann::json::parse(lastLine(output));
            EXPECT_GE(r["wallet_coins"].get<int>(), collected.coins);
            collected = {r["wallet_coins"].get<int>(), r["result_stars"].get<int>()};
        }

        {
            gb::test::RawDb raw(data.path() / "progress.db");
            ASSERT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
            const auto read = [&](std::string_view key) {
                const std::string v =
                    raw.scalar("SELECT value FROM progress WHERE key = '" + std::string(key) + "'");
                return v == "<error>" ? 0 : std::stoi(v);
            };
            const Progress now{read(gb::keys::kGlobalCoinsCount),
                               read(gb::keys::numbered(gb::keys::kArenaLevelNumber, 1))};
            ASSERT_GE(now.coins, collected.coins) << "coins collected before were lost";
            ASSERT_GE(now.stars, collected.stars) << "the level's result fell";
            // A kill after the collect keeps the pay: that too is collected now.
            collected = now;
        }
        ASSERT_EQ(
            waitFor(spawnGame({"--headless", "--frames", "2", "--data-dir", data.path().string()}, output)),
            0)
            << lastLine(output);
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "the store was taken for damaged: " << entry.path().filename();
    }
}

}  // namespace
