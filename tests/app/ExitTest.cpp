#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int runGame(const std::string& args, std::string& output) {
    const std::string command = std::string(GEARBRAWL_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program ends without taking its scene apart: what it must leave on disk is still left whole, as an
// exit that frees everything leaves it.
TEST(ExitTest, AFinishedRunLeavesItsStoreClosedItsLogWrittenAndItsOutputShown) {
    gb::test::TempDir dir;
    {
        gb::Log log(gb::LogLevel::Off);
        auto store = gb::ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); });
        store->setInt(gb::keys::kGlobalCoinsCount, 1234);
        ASSERT_TRUE(store->flush());
    }
    std::string output;
    const int code =
        runGame("--headless --scene garage --frames 2 --log info --data-dir " + dir.path().string(), output);
    ASSERT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Ran 2 frames"), std::string::npos) << "the summary reached the pipe: " << output;
    // The log's last lines wait in its buffer for a second; the exit writes them out.
    EXPECT_NE(readFile(dir.path() / "gearbrawl.log").find("Loaded scene 1 (garage)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "progress.db-wal")) << "the database was not closed";

    gb::Log log(gb::LogLevel::Off);
    auto store = gb::ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120100"); });
    EXPECT_FALSE(store->recoveryNotice().has_value());
    EXPECT_EQ(store->getInt(gb::keys::kGlobalCoinsCount), 1234);
}

}  // namespace
