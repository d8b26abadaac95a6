/*
 * Kills a process in the middle of writing to the store and checks what is left. The child writes
 * numbered keys in order and signals through a pipe once enough are stored; the parent kills it,
 * inspects the file with plain SQLite and reopens it as a store. The surviving keys must run from
 * 0 without a gap.
 */
#include "engine/store/ProgressStore.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/engine/store/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gb {
namespace {

std::string keyOf(int i) {
    return fmt::format("k{}", i);
}

// A writer killed at an arbitrary point between or inside its autocommitted writes.
TEST(ProgressStoreKillTest, AKilledWriterLeavesAnIntactPrefixOfItsWrites) {
    constexpr int kSignalAfter = 2000;
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Log log(LogLevel::Off);
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        auto store = ProgressStore::open(dir.path(), log, test::fixedStamp);
        // The bound is far beyond what is written before the kill, so the signal lands while
        // writes go on.
        for (int i = 0; i < 100'000'000; ++i) {
            store->setInt(keyOf(i), i);
            if (i + 1 == kSignalAfter) {
                const char byte = 'w';
                if (write(ready[1], &byte, 1) != 1) _exit(2);
            }
        }
        _exit(3);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Rules out a child that ended by itself with code 2 or 3.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    std::string rows;
    {
        test::RawDb raw(dir / "progress.db");
        EXPECT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
        rows = raw.scalar("SELECT count(*) FROM progress");
    }

    Log log(LogLevel::Off);
    log.startCapture();
    auto store = ProgressStore::open(dir.path(), log, test::fixedStamp);
    EXPECT_FALSE(store->recoveryNotice());
    int present = 0;
    while (store->hasKey(keyOf(present))) ++present;
    // Writes finished before the signal byte must all be there; later ones may be.
    EXPECT_GE(present, kSignalAfter);
    // `present` stops at the first missing key, so an equal row count proves that no later key
    // outlived a lost one.
    EXPECT_EQ(rows, std::to_string(present)) << "keys beyond the prefix survived";
    for (int i = 0; i < present; ++i) ASSERT_EQ(store->getInt(keyOf(i)), i) << i;
    EXPECT_TRUE(test::linesAt(log, LogLevel::Warn).empty());
}

}  // namespace
}  // namespace gb
