// Why a start is refused matters: only a lock another copy holds means "already running"; a lock file that
// cannot be used is another failure, and a link in its place is never written through.

#include "engine/store/InstanceLock.h"
#include "tests/engine/store/TempDir.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace gb {
namespace {

// One way to make the lock file unusable, with a part of the message that must explain it.
struct Unusable {
    const char* name;
    /// Makes the data directory to use, inside `root`; `target` is a file holding "keep".
    std::function<std::filesystem::path(const std::filesystem::path& root,
                                        const std::filesystem::path& target)>
        make;
    const char* reason;
};

void PrintTo(const Unusable& c, std::ostream* os) {
    *os << c.name;
}

class UnusableLock : public ::testing::TestWithParam<Unusable> {};

TEST_P(UnusableLock, IsAFailureOfItsOwnNotAnotherCopy) {
    test::TempDir root;
    const auto target = root / "precious.txt";
    test::writeFile(target, "keep");
    const std::filesystem::path dir = GetParam().make(root.path(), target);
    // The refusal has to be told apart in two places: heldByAnother() stays false, and the message
    // gives the reason without claiming that a copy is running.
    InstanceLock lock;
    std::string why;
    EXPECT_FALSE(lock.acquire(dir, why));
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.heldByAnother());
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_EQ(why.find("already running"), std::string::npos) << why;
    // Catches a lock that opened the file through the link and truncated it or wrote its id there.
    EXPECT_EQ(test::readFile(target), "keep");
}

// Creates the directory in advance, because the cases must plant something at the lock's path
// before acquire() runs. Calling it again on an existing directory does no harm.
std::filesystem::path dataDir(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "data");
    return root / "data";
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnusableLock,
    ::testing::Values(Unusable{"a link to a file",
                               [](const auto& root, const auto& target) {
                                   // The link's target exists and can be written, so nothing but
                                   // the check for a link can refuse it.
                                   std::filesystem::create_symlink(target, dataDir(root) / "gearbrawl.lock");
                                   return root / "data";
                               },
                               "is a symbolic link"},
                      Unusable{"a dangling link",
                               [](const auto& root, const auto&) {
                                   // An ordinary open that creates files would follow this link
                                   // and make the file it names. Asking whether the target exists
                                   // would not reveal the link either.
                                   std::filesystem::create_symlink(root / "nowhere",
                                                                   dataDir(root) / "gearbrawl.lock");
                                   return root / "data";
                               },
                               "is a symbolic link"},
                      Unusable{"a folder",
                               [](const auto& root, const auto&) {
                                   // A directory already bears the lock's name, and the expected
                                   // text is the system's own message for opening a directory to
                                   // write.
                                   std::filesystem::create_directories(dataDir(root) / "gearbrawl.lock");
                                   return root / "data";
                               },
                               "Is a directory"},
                      Unusable{"a data directory that is a file",
                               [](const auto&, const auto& target) { return target; },
                               "Cannot create the data directory"},
                      Unusable{"a directory no file can be made in",
                               [](const auto&, const auto&) { return std::filesystem::path("/proc/self"); },
                               "Cannot open /proc/self/gearbrawl.lock"}),
    test::PrintedName());

// A holder that has not written its id (or could not) leaves the id of an earlier copy in the file. A
// process gone is never named as the one running.
TEST(InstanceLockRefusal, AnIdLeftByAnEarlierCopyIsNotNamed) {
    // Sets up a lock that is truly held while the file names a process that has ended, then lets a
    // child try to acquire it.
    test::TempDir dir;
    // A child that exits at once supplies an id that was real and is now gone. Waiting for it
    // matters, since an unreaped child still counts as an existing process.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(gone, &status, 0), gone);
    const auto file = dir / "gearbrawl.lock";
    test::writeFile(file, std::to_string(gone) + "\n");
    // Locked with flock directly instead of through InstanceLock, so that nothing replaces the old
    // id in the file.
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The lock belongs to this open file description. The child below inherits the descriptor, but
    // a fresh open of the same file gets a description of its own and is refused.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    // The child reports by exit code because failures recorded by gtest in a child never reach the
    // parent. It leaves through _exit, so its copy of `dir` is not destroyed and the directory
    // stays for the parent.
    const int code = [&] {
        const pid_t child = fork();
        if (child == 0) {
            InstanceLock second;
            std::string why;
            if (second.acquire(dir.path(), why)) _exit(1);
            if (!second.heldByAnother()) _exit(2);
            if (why.find("already running") == std::string::npos) _exit(3);
            if (why.find(std::to_string(gone)) != std::string::npos) _exit(4);
            _exit(0);
        }
        int s = 0;
        // A failed fork, a failed wait and a death by signal all give -1, which differs from each
        // code listed below.
        return child > 0 && waitpid(child, &s, 0) == child && WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }();
    ::close(fd);
    EXPECT_EQ(code, 0) << "1: acquired, 2: not told as held, 3: unclear message, 4: the gone process named";
}

}  // namespace
}  // namespace gb
