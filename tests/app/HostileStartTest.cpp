// Starts on a data directory or content that someone tampered with: the game names the real reason and
// exits with the code for it, never writes through a link, and runs on a bad settings or content file.

#include "engine/store/InstanceLock.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the program could not be launched or was ended by a signal, which matches
// no exit code expected here.
struct GameRun {
    int code = -1;
    std::string output;  // stdout and stderr together
};

/// Runs the game with `args` for at most a minute (a hang shows as exit 124).
GameRun runGame(const std::string& args) {
    // The arguments pass through a shell, which is why paths must go through quoted() first. The
    // redirection puts stderr in the same pipe, so warnings and refusals can be searched in one
    // string.
    const std::string command = "timeout 60 " + std::string(GEARBRAWL_BINARY) + " " + args + " 2>&1";
    GameRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    // A line longer than 4095 characters arrives in several pieces, which are joined again in the
    // output.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    // The pipe is read to its end first; pclose then waits for the command and returns a wait
    // status, which must be unpacked to get the exit code.
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Compares as raw bytes, without any newline translation; a file that cannot be opened reads as an
// empty string.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces an existing file. The temporary stream is closed at the end of the statement, so a game
// started next sees the whole text.
void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Single quotes keep the shell from splitting or expanding the path; the path itself must not
// contain one.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// One way to spoil the place where the game keeps its data. The test calls make on a fresh
// temporary directory and starts the game on the path it returns, which need not lie inside that
// directory.
struct BadDataDir {
    const char* name;
    /// Prepares the directory to start on, inside `root`.
    std::function<fs::path(const fs::path& root)> make;
    const char* reason;  // in the refusal
};

// GoogleTest finds this through the argument's namespace and prints the case by its name instead
// of by its bytes.
void PrintTo(const BadDataDir& c, std::ostream* os) {
    *os << c.name;
}

class UnusableDataDir : public ::testing::TestWithParam<BadDataDir> {};

// The last check keeps the two kinds of refusal apart: a lock that cannot be opened must not be
// reported as a lock that another copy holds.
TEST_P(UnusableDataDir, ExitsOneWithTheRealReason) {
    gb::test::TempDir root;
    const fs::path dir = GetParam().make(root.path());
    const GameRun r = runGame("--headless --frames 3 --data-dir " + quoted(dir));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(GetParam().reason), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("already running"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Places, UnusableDataDir,
                         ::testing::Values(BadDataDir{"proc self",
                                                      [](const fs::path&) { return fs::path("/proc/self"); },
                                                      "Cannot open /proc/self/gearbrawl.lock"},
                                           BadDataDir{"a lock that is a folder",
                                                      [](const fs::path& root) {
                                                          // A folder cannot be opened for writing, and the
                                                          // system's own text for that error is what the
                                                          // refusal must carry.
                                                          fs::create_directories(root / "gearbrawl.lock");
                                                          return root;
                                                      },
                                                      "Is a directory"},
                                           BadDataDir{"a lock that is a dangling link",
                                                      [](const fs::path& root) {
                                                          // The target is never created. An open that followed
                                                          // the link and was allowed to create files would
                                                          // make it, so the link itself has to be noticed.
                                                          fs::create_symlink(root / "gone",
                                                                             root / "gearbrawl.lock");
                                                          return root;
                                                      },
                                                      "is a symbolic link"},
                                           BadDataDir{"a data directory that is a file",
                                                      [](const fs::path& root) {
                                                          // Here the data directory's own path is a plain
                                                          // file, so nothing can be created beneath it. Only
                                                          // the file's name is expected in the message.
                                                          write(root / "plain", "x");
                                                          return root / "plain";
                                                      },
                                                      "plain"}),
                         gb::test::PrintedName());

TEST(HostileStart, AReadOnlyDataDirectoryIsAFailureNotAnotherCopy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    gb::test::TempDir root;
    // Read and execute permission let the owner list and enter the directory, but no file can be
    // created in it.
    fs::permissions(root.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const GameRun r = runGame("--headless --frames 3 --data-dir " + quoted(root.path()));
    // Write permission is given back before the checks, so the directory can be cleaned up even
    // when one of them fails.
    fs::permissions(root.path(), fs::perms::owner_all);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("Permission denied"), std::string::npos) << r.output;
}

// Only a lock another process holds is "already running" (exit 4), and it names that process.
TEST(HostileStart, ALockHeldElsewhereIsExitFourNamingTheHolder) {
    gb::test::TempDir dir;
    gb::InstanceLock holder;
    std::string why;
    // The lock is taken by the test process itself, so the process the game must name is this one.
    // The holder has to stay alive until the run is over.
    ASSERT_TRUE(holder.acquire(dir.path(), why)) << why;
    const GameRun r = runGame("--headless --frames 3 --data-dir " + quoted(dir.path()));
    EXPECT_EQ(r.code, 4) << r.output;
    EXPECT_NE(r.output.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << r.output;
}

// Every link here leads to the same file, so a single look at its content at the end covers both
// runs.
TEST(HostileStart, LinksInPlaceOfTheLockOrTheLogAreNotWrittenThrough) {
    gb::test::TempDir root;
    const fs::path target = root.path() / "precious.txt";
    write(target, "keep");
    const fs::path both = root.path() / "both";
    fs::create_directories(both);
    // With both links in place the run must stop at the lock, so this start says nothing about how
    // a linked log is handled.
    fs::create_symlink(target, both / "gearbrawl.lock");
    fs::create_symlink(target, both / "gearbrawl.log");
    const GameRun refused = runGame("--headless --frames 3 --data-dir " + quoted(both));
    EXPECT_EQ(refused.code, 1) << refused.output;
    EXPECT_NE(refused.output.find("gearbrawl.lock is a symbolic link"), std::string::npos) << refused.output;

    // The log alone: the run goes on without a log file, and says why.
    const fs::path log = root.path() / "log";
    // A second directory without the lock link lets the game get past the lock and reach the log.
    fs::create_directories(log);
    fs::create_symlink(target, log / "gearbrawl.log");
    const GameRun ran = runGame("--headless --frames 3 --data-dir " + quoted(log));
    EXPECT_EQ(ran.code, 0) << ran.output;
    EXPECT_NE(
        ran.output.find("No log file this run: " + (log / "gearbrawl.log").string() + " is a symbolic link"),
        std::string::npos)
        << ran.output;
    EXPECT_EQ(contentOf(target), "keep");
}

// The warning is the text expected directly after the "[W] settings.json: " prefix, so it checks
// the level and the file name as well as the cause.
struct BadSettings {
    const char* name;
    std::string text;
    const char* warning;
};

void PrintTo(const BadSettings& c, std::ostream* os) {
    *os << c.name;
}

class HostileSettings : public ::testing::TestWithParam<BadSettings> {};

// Exit code 0 is the point of each case: a settings file that cannot be used costs the player the
// settings, not the game.
TEST_P(HostileSettings, StartOnTheDefaultsWithAWarning) {
    gb::test::TempDir dir;
    write(dir.path() / "settings.json", GetParam().text);
    const GameRun r = runGame("--headless --frames 5 --data-dir " + quoted(dir.path()));
    EXPECT_EQ(r.code, 0) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find(std::string("[W] settings.json: ") + GetParam().warning), std::string::npos)
        << r.output.substr(0, 2000);
    // The long text case alone holds 1 << 20, or 1048576, characters, so a warning that quoted the
    // value in full would break this limit many times over.
    EXPECT_LT(r.output.size(), 4000u) << "the file's value is not printed whole";
}

// The number 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308. The
// nested case opens 100000 arrays where 64 levels are the limit. The long text is valid JSON too,
// and fails only because the field wants a number.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileSettings,
    ::testing::Values(BadSettings{"too large a number", R"({"masterVolume": 1e400})", "the number 1e400"},
                      BadSettings{
                          "nested 100000 deep",
                          R"({"masterVolume": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
                          "values nest deeper than 64 levels"},
                      BadSettings{"a long text", R"({"masterVolume": ")" + std::string(1 << 20, 'x') + "\"}",
                                  "field 'masterVolume': must be a number"}),
    gb::test::PrintedName());

// Content tried from a folder of its own, without a rebuild: the game reads that folder, and a broken file
// in it is a warning naming the file, not a crash.
TEST(HostileStart, ContentFromAnotherFolderIsReadAndItsFaultsTold) {
    gb::test::TempDir dir;
    const fs::path content = dir.path() / "content";
    // The whole content is copied, so the one file replaced next is the only difference from the
    // content the game is built with.
    fs::copy(GEARBRAWL_CONTENT_DIR, content, fs::copy_options::recursive);
    write(content / "sounds" / "coin.json", R"({"layers": [{"wave": "sine", "pitch": 1e400}]})");
    // The data directory lies beside the content folder, so the files the game saves do not mix
    // with the content it reads.
    const GameRun r = runGame("--headless --frames 5 --content-dir " + quoted(content) + " --data-dir " +
                              quoted(dir.path() / "data"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Content read from " + content.string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("coin.json: the number 1e400"), std::string::npos) << r.output;
    // The fault is followed from the file to its effect: the parser names coin.json and the
    // number, and then the clip that depends on it is reported as silent while the run still ends
    // with 0.
    EXPECT_NE(r.output.find("the clip 'coin' stays silent"), std::string::npos) << r.output;
}

}  // namespace
