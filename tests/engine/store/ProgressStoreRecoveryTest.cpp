/*
 * Checks what opening a store does with a file it cannot use. A damaged or foreign database is
 * moved aside byte for byte under a stamped name, together with its WAL, and a fresh store takes
 * its place; where no file can be used, the store lives in memory. The tests build the bytes of a
 * bad file, place them at the store's path, open the store, and look at its notice, the captured
 * log and the files left behind. Fixed stamps and seeds make names and contents predictable.
 */
#include "engine/store/ProgressStore.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/engine/store/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace gb {
namespace {

using test::fixedStamp;
using test::linesAt;
using test::readFile;
using test::writeFile;

// The stamp handed to open() is fixed, so the name of the file moved aside is known beforehand.
const std::string kAsideName = std::string("progress.db.corrupt-") + test::kStamp;

// A healthy store file of many pages, closed cleanly so that everything is in the file itself.
std::string healthyDatabase() {
    test::TempDir dir;
    Log log(LogLevel::Off);
    {
        auto store = ProgressStore::open(dir.path(), log, fixedStamp);
        for (int i = 0; i < 1500; ++i)
            store->setString("Key" + std::to_string(i), std::string(40, 'a' + i % 26));
    }
    return readFile(dir / "progress.db");
}

// A healthy file whose deleted rows left a list of free pages; a scan of the table never reads those.
std::string databaseWithFreePages() {
    test::TempDir dir;
    Log log(LogLevel::Off);
    {
        auto store = ProgressStore::open(dir.path(), log, fixedStamp);
        for (int i = 0; i < 1500; ++i)
            store->setString("Key" + std::to_string(i), std::string(40, 'a' + i % 26));
        // SQLite puts emptied pages on a free list inside the file for later use.
        for (int i = 0; i < 1000; ++i) store->deleteKey("Key" + std::to_string(i));
    }
    return readFile(dir / "progress.db");
}

// SQLite stores the numbers in its file header with the highest byte first, so the bytes 00 00 00
// 2A give 42. Without the cast, a byte above 7F could be sign-extended and set all higher bits.
std::uint32_t bigEndianAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

std::string garbage(std::size_t size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

void overwriteMiddlePage(std::string& bytes) {
    const std::size_t page = 4096;
    // Integer division rounds down to the start of a page: for 100,000 bytes the half is 50,000,
    // which lies in page 12 and gives offset 49,152. The header at the start stays whole, as does
    // the file's length.
    const std::size_t middle = bytes.size() / 2 / page * page;
    bytes.replace(middle, page, garbage(page));
}

// Builds the damaged bytes on demand. The lambdas capture nothing, so they convert to plain
// function pointers.
struct DamageCase {
    const char* name;
    std::string (*make)();
};

const DamageCase kDamage[] = {
    {"garbage bytes", [] { return garbage(16384); }},
    {"plain text", [] { return std::string("Gearbrawl progress: coins=300 crystals=20\n"); }},
    {"truncated to half",
     [] {
         std::string bytes = healthyDatabase();
         // The header survives and still describes a database whose later pages are gone.
         bytes.resize(bytes.size() / 2);
         return bytes;
     }},
    {"page overwritten in the middle",
     [] {
         std::string bytes = healthyDatabase();
         overwriteMiddlePage(bytes);
         return bytes;
     }},
    // Only the integrity check sees this one; left alone, the next writes would reuse the broken pages.
    {"free page list damaged",
     [] {
         std::string bytes = databaseWithFreePages();
         // The file header keeps the page size at offset 16, as two bytes with the higher one
         // first.
         const std::size_t page =
             static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
         // Offset 32 holds the number of the first page of the free list.
         const std::uint32_t trunk = bigEndianAt(bytes, 32);
         // Zero means an empty list, and the subtraction below would wrap around.
         if (trunk == 0) return std::string("no free pages in the fixture");
         // Pages are numbered from 1, so page 5 of 4096 bytes starts at 4 * 4096 = 16,384.
         bytes.replace((trunk - 1) * page, page, garbage(page));
         return bytes;
     }},
};

class ProgressStoreRecoveryTest : public ::testing::Test {
protected:
    // Captures log lines although the level is Off, so that tests can count them.
    ProgressStoreRecoveryTest() { log.startCapture(); }

    std::unique_ptr<ProgressStore> open() { return ProgressStore::open(dir.path(), log, fixedStamp); }

    test::TempDir dir;
    Log log{LogLevel::Off};
};

TEST_F(ProgressStoreRecoveryTest, ADamagedFileIsMovedAsideIntactAndAFreshStoreWorks) {
    for (const auto& c : kDamage) {
        SCOPED_TRACE(c.name);
        // A directory for each case, since all of them expect the same name for the file moved
        // aside.
        test::TempDir caseDir;
        const std::string bytes = c.make();
        writeFile(caseDir / "progress.db", bytes);
        // Drops the lines of the previous case; otherwise the count of one error below would not
        // hold.
        log.clearCaptured();
        {
            // The inner block closes the store before the files are read and opened again.
            auto store = ProgressStore::open(caseDir.path(), log, fixedStamp);
            ASSERT_TRUE(store->recoveryNotice());
            EXPECT_NE(store->recoveryNotice()->find(kAsideName), std::string::npos)
                << *store->recoveryNotice();
            EXPECT_TRUE(store->isPersistent());
            EXPECT_FALSE(store->hasKey("Key0"));
            store->setInt("GlobalCoinsCount", 25);
        }
        // Equal bytes show that the attempt to open the file changed nothing in it before the
        // move.
        EXPECT_EQ(readFile(caseDir / kAsideName), bytes);
        const auto errors = linesAt(log, LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(test::mentions(errors[0], {"damaged", kAsideName})) << errors[0];

        // The second start finds the healthy replacement: no new notice, the saved value in place
        // and the old file untouched.
        auto reopened = ProgressStore::open(caseDir.path(), log, fixedStamp);
        EXPECT_FALSE(reopened->recoveryNotice());
        EXPECT_EQ(reopened->getInt("GlobalCoinsCount"), 25);
        EXPECT_EQ(readFile(caseDir / kAsideName), bytes);
    }
}

TEST_F(ProgressStoreRecoveryTest, AZeroLengthFileIsAFreshStore) {
    // To SQLite an empty file is a valid, empty database, so there is nothing to rescue and no
    // error to log.
    writeFile(dir / "progress.db", "");
    {
        auto store = open();
        EXPECT_FALSE(store->recoveryNotice());
        EXPECT_TRUE(store->isPersistent());
        store->setInt("Energy", 10);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / kAsideName));
    EXPECT_TRUE(linesAt(log, LogLevel::Error).empty());
    EXPECT_EQ(open()->getInt("Energy"), 10);
}

// The newest progress of a killed game lives in the WAL; a damaged file must take it along.
TEST_F(ProgressStoreRecoveryTest, TheWalMovesAsideWithItsDatabase) {
    test::TempDir live;
    writeFile(live / "progress.db", healthyDatabase());
    std::string main, wal;
    {
        // A snapshot taken while the game runs is what a killed game leaves: the file and a live WAL.
        auto store = ProgressStore::open(live.path(), log, fixedStamp);
        for (int i = 0; i < 20; ++i) store->setInt("Recent" + std::to_string(i), i);
        // Both files are read while the store is open, because a clean close would move the WAL's
        // contents into the database and remove it.
        main = readFile(live / "progress.db");
        wal = readFile(live / "progress.db-wal");
    }
    ASSERT_FALSE(wal.empty());
    // Only the database is damaged. The WAL is intact and must still leave with it.
    overwriteMiddlePage(main);
    writeFile(dir / "progress.db", main);
    writeFile(dir / "progress.db-wal", wal);

    auto store = open();
    ASSERT_TRUE(store->recoveryNotice());
    // A WAL left under the old name could bring old writes into the fresh store.
    EXPECT_FALSE(store->hasKey("Recent0"));
    EXPECT_EQ(readFile(dir / kAsideName), main);
    EXPECT_EQ(readFile(dir / (kAsideName + "-wal")), wal);
}

TEST_F(ProgressStoreRecoveryTest, AnEarlierAsideIsNeverOverwritten) {
    writeFile(dir / kAsideName, "first");
    // The plain name is taken, and of the "-1" pair only the WAL's name. A suffix counts as free
    // only if both names are, so the next one is "-2".
    writeFile(dir / (kAsideName + "-1-wal"), "second");
    const std::string bytes = garbage(4096);
    writeFile(dir / "progress.db", bytes);

    auto store = open();
    ASSERT_TRUE(store->recoveryNotice());
    EXPECT_NE(store->recoveryNotice()->find(kAsideName + "-2"), std::string::npos)
        << *store->recoveryNotice();
    EXPECT_EQ(readFile(dir / kAsideName), "first");
    EXPECT_EQ(readFile(dir / (kAsideName + "-1-wal")), "second");
    EXPECT_EQ(readFile(dir / (kAsideName + "-2")), bytes);
}

TEST_F(ProgressStoreRecoveryTest, ADatabaseOfSomethingElseIsMovedAside) {
    {
        // A healthy database with a foreign table: the file passes as SQLite but is not a progress
        // store. The block closes it before its bytes are read.
        test::RawDb raw(dir / "progress.db");
        ASSERT_EQ(
            raw.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);"),
            SQLITE_OK);
    }
    const std::string bytes = readFile(dir / "progress.db");
    auto store = open();
    ASSERT_TRUE(store->recoveryNotice());
    EXPECT_EQ(readFile(dir / kAsideName), bytes);
    store->setInt("Energy", 3);
    EXPECT_EQ(store->getInt("Energy"), 3);
}

TEST_F(ProgressStoreRecoveryTest, ADataDirectoryThatCannotExistLeavesAMemoryStore) {
    writeFile(dir / "blocked", "a file where the directory should be");
    // A directory cannot be created below a regular file, whatever the permissions.
    auto store = ProgressStore::open(dir / "blocked" / "data", log, fixedStamp);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->recoveryNotice());
    EXPECT_EQ(linesAt(log, LogLevel::Error).size(), 1u);
    store->setString("LastEnergyTime", "later");
    EXPECT_EQ(store->getString("LastEnergyTime"), "later");
    // Values can be read back during the session, but flush() must admit that nothing reached a
    // disk.
    EXPECT_FALSE(store->flush());
}

// A link where the store belongs is refused rather than written through: what it points at stays as it was.
TEST_F(ProgressStoreRecoveryTest, AStoreFileThatIsALinkIsNeverWrittenThrough) {
    const std::filesystem::path target = dir / "elsewhere.db";
    // The target is a store that would open normally, so the link alone causes the refusal.
    writeFile(target, healthyDatabase());
    const std::string before = readFile(target);
    std::filesystem::create_symlink(target, dir / std::string(ProgressStore::kFileName));
    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->recoveryNotice());
    store->setInt("GlobalCoinsCount", 999);
    EXPECT_FALSE(store->flush());
    // Closing the store before the comparison also catches a write made only on closing.
    store.reset();
    EXPECT_EQ(readFile(target), before);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / std::string(ProgressStore::kFileName)));
}

}  // namespace
}  // namespace gb
