/*
 * Checks that the lock keeps out other processes and other holders in the same one, and that it is
 * freed by release() or by the death of its holder. Children made with fork play the second copy
 * and report to the parent by exit code or through a pipe.
 */
#include "engine/store/InstanceLock.h"

#include "tests/engine/store/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace gb {
namespace {

// Runs `body` in a child process and returns its exit code, or -1 when it did not exit normally.
int inChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // _exit skips destructors and exit handlers, so the child does not clean up objects that the
    // parent still uses.
    if (child == 0) _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(InstanceLockTest, ASecondProcessIsRefusedWhileTheFirstHoldsTheLock) {
    test::TempDir dir;
    InstanceLock lock;
    std::string why;
    ASSERT_TRUE(lock.acquire(dir.path(), why)) << why;
    EXPECT_TRUE(why.empty());

    // Taken before the fork, since getpid() inside the child would give the child's own id.
    const std::string holder = std::to_string(getpid());
    const int code = inChild([&] {
        InstanceLock second;
        std::string whyNot;
        if (second.acquire(dir.path(), whyNot)) return 1;
        if (whyNot.find("already running") == std::string::npos) return 2;
        if (whyNot.find(holder) == std::string::npos) return 3;
        return 0;
    });
    EXPECT_EQ(code, 0) << "1: acquired, 2: unclear message, 3: holder not named";
}

TEST(InstanceLockTest, AKilledHolderNeverBlocksTheNextStart) {
    test::TempDir dir;
    // The pipe tells the parent when the child has tried the lock, so no sleep is needed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        InstanceLock lock;
        std::string why;
        const char byte = lock.acquire(dir.path(), why) ? 'y' : 'n';
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        // Keeps the lock until the kill. SIGKILL runs no destructor, so only the system can free
        // it.
        for (;;) pause();
    }
    // With its own write end closed, the parent's read returns 0 instead of hanging if the child
    // dies early.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 'y');

    InstanceLock lock;
    std::string why;
    EXPECT_FALSE(lock.acquire(dir.path(), why));
    EXPECT_FALSE(lock.held());

    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped its descriptors are closed, so the next acquire() does not race
    // with its end.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(lock.acquire(dir.path(), why)) << why;
    EXPECT_TRUE(lock.held());
}

TEST(InstanceLockTest, ReleasingLetsAnotherHolderIn) {
    test::TempDir dir;
    InstanceLock first, second;
    std::string why;
    // The test never creates "data", so acquire() has to.
    ASSERT_TRUE(first.acquire(dir / "data", why)) << why;
    EXPECT_FALSE(second.acquire(dir / "data", why));
    first.release();
    EXPECT_TRUE(second.acquire(dir / "data", why)) << why;
}

}  // namespace
}  // namespace gb
