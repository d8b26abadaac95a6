// The log file in the data directory: what a killed run wrote reaches the disk, and a link in the file's
// place is never written through.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace gb {
namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A run that is killed (no destructor, no exit handler) still leaves its warning at once, and what it logged
// before the last second of its own clock.
TEST(LogFile, AKilledRunLeavesItsWarningsAndItsLinesUpToTheLastSecond) {
    test::TempDir dir;
    const auto file = dir.path() / "gearbrawl.log";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine engine(1, LogLevel::Off);
        if (!engine.log().openFile(file)) _exit(2);
        engine.log().warn("a warning, written out at once");
        engine.log().info("a line before the second ran out");
        for (int i = 0; i < 70; ++i) engine.frame(1.0f / 60.0f);
        ::kill(::getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;
    const std::string text = contentOf(file);
    EXPECT_NE(text.find("[warning] a warning, written out at once"), std::string::npos) << text;
    EXPECT_NE(text.find("[info] a line before the second ran out"), std::string::npos) << text;
}

TEST(LogFile, ALinkInTheLogsPlaceIsRefusedAndItsTargetKept) {
    test::TempDir dir;
    const auto target = dir.path() / "precious.txt";
    std::ofstream(target) << "keep";
    const auto file = dir.path() / "gearbrawl.log";
    std::filesystem::create_symlink(target, file);
    Log log(LogLevel::Off);
    log.startCapture();
    EXPECT_FALSE(log.openFile(file));
    log.error("this goes to the console only");
    EXPECT_EQ(contentOf(target), "keep");
    EXPECT_TRUE(
        log.contains("No log file this run: " + file.string() +
                     " is a symbolic link; the game does not write through links. Remove it and start "
                     "again."));
}

TEST(LogFile, APlainLogOfAnEarlierRunIsStartedAfresh) {
    test::TempDir dir;
    const auto file = dir.path() / "gearbrawl.log";
    std::ofstream(file) << "the last run's lines\n";
    {
        Log log(LogLevel::Off);
        ASSERT_TRUE(log.openFile(file));
        log.info("this run");
    }
    const std::string text = contentOf(file);
    EXPECT_EQ(text.find("the last run"), std::string::npos) << text;
    EXPECT_NE(text.find("[info] this run"), std::string::npos) << text;
}

}  // namespace
}  // namespace gb
