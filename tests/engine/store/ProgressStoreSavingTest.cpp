#include "engine/store/ProgressStore.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/engine/store/TempDir.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <string>

namespace gb {
namespace {

using test::fixedStamp;
using test::readFile;
using SaveState = ProgressStore::SaveState;

const std::string kAsideName = std::string("progress.db.corrupt-") + test::kStamp;

sqlite3_int64 bytesIn(const test::TempDir& dir) {
    sqlite3_int64 total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.is_regular_file()) total += static_cast<sqlite3_int64>(entry.file_size());
    return total;
}

class ProgressStoreSavingTest : public ::testing::Test {
protected:
    ProgressStoreSavingTest() { log.startCapture(); }

    std::unique_ptr<ProgressStore> open() { return ProgressStore::open(dir.path(), log, fixedStamp); }

    // A store of the player's with a few keys, closed cleanly.
    void savePlayerProgress() {
        auto store = open();
        store->setInt("GlobalCoinsCount", 740);
        store->setInt("ArenaLvlNum1", 3);
        store->setString("LastEnergyTime", "2026-11-03T15:04:05");
    }

    test::TempDir dir;
    Log log{LogLevel::Off};
};

// A write-protected save is the player's progress all the same: it is played from, left as it is, and every
// change made is counted as unsaved.
TEST_F(ProgressStoreSavingTest, AReadOnlyFileIsLoadedLeftAloneAndReportedAsNotSaving) {
    savePlayerProgress();
    const std::string before = readFile(dir / "progress.db");
    {
        test::FaultyDisk readOnly(test::FaultyDisk::kUnlimited, true);
        auto store = open();
        EXPECT_EQ(store->getInt("GlobalCoinsCount"), 740);
        EXPECT_EQ(store->getInt("ArenaLvlNum1"), 3);
        EXPECT_EQ(store->getString("LastEnergyTime"), "2026-11-03T15:04:05");
        EXPECT_EQ(store->saveState(), SaveState::NotSaving);
        ASSERT_TRUE(store->recoveryNotice());
        EXPECT_TRUE(
            test::mentions(*store->recoveryNotice(), {"loaded", "read-only", "continue without saving"}))
            << *store->recoveryNotice();
        EXPECT_EQ(store->saveProblem(), "the save file is read-only");

        EXPECT_EQ(store->unsavedChanges(), 0u);
        store->setInt("GlobalCoinsCount", 740);  // the same value again is no change
        EXPECT_EQ(store->unsavedChanges(), 0u);
        store->setInt("GlobalCoinsCount", 790);
        store->deleteKey("NeverThere");
        store->deleteKey("LastEnergyTime");
        EXPECT_EQ(store->unsavedChanges(), 2u);
        EXPECT_EQ(store->getInt("GlobalCoinsCount"), 790);
        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(store->retrySaving());
    }
    EXPECT_TRUE(readFile(dir / "progress.db") == before) << "a read-only file was changed";
    EXPECT_FALSE(std::filesystem::exists(dir / kAsideName));
    EXPECT_EQ(open()->getInt("GlobalCoinsCount"), 740);
}

// Tables that hold the rows but cannot take an upsert on the key: the rows are read, the original is kept
// aside byte for byte, and a fresh table takes them and every later change.
struct LayoutCase {
    const char* name;
    const char* schema;
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class MisshapenTableTest : public ProgressStoreSavingTest,
                           public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MisshapenTableTest, RowsAreKeptAndTheStoreSavesAgain) {
    {
        test::RawDb raw(dir / "progress.db");
        ASSERT_EQ(raw.exec(GetParam().schema), SQLITE_OK);
        ASSERT_EQ(raw.exec("INSERT INTO progress VALUES('GlobalCoinsCount', 1, 120);"
                           "INSERT INTO progress VALUES('ArenaLvlNum1', 3, 'two');"
                           "INSERT INTO progress VALUES('ArenaLvlNum1', 1, 3);"
                           "INSERT INTO progress VALUES('LastEnergyTime', 3, 'soon');"),
                  SQLITE_OK);
    }
    const std::string original = readFile(dir / "progress.db");
    {
        auto store = open();
        EXPECT_EQ(store->saveState(), SaveState::Saving);
        EXPECT_EQ(store->getInt("GlobalCoinsCount"), 120);
        EXPECT_EQ(store->getInt("ArenaLvlNum1"), 3) << "the later of two rows of a key is its last write";
        EXPECT_EQ(store->getString("LastEnergyTime"), "soon");
        ASSERT_TRUE(store->recoveryNotice());
        EXPECT_NE(store->recoveryNotice()->find(kAsideName), std::string::npos) << *store->recoveryNotice();
        store->setInt("GlobalCoinsCount", 125);
        store->setInt("ArenaLvlNum2", 1);
    }
    EXPECT_TRUE(readFile(dir / kAsideName) == original) << "the original is kept byte for byte";
    auto store = open();
    EXPECT_FALSE(store->recoveryNotice());
    EXPECT_EQ(store->getInt("GlobalCoinsCount"), 125);
    EXPECT_EQ(store->getInt("ArenaLvlNum1"), 3);
    EXPECT_EQ(store->getInt("ArenaLvlNum2"), 1);
    EXPECT_EQ(store->getString("LastEnergyTime"), "soon");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MisshapenTableTest,
    ::testing::Values(
        LayoutCase{"NoPrimaryKey", "CREATE TABLE progress(key, kind, value);"},
        LayoutCase{"KeyAndKindTogether",
                   "CREATE TABLE progress(key TEXT, kind INTEGER, value, PRIMARY KEY(key, kind));"},
        LayoutCase{"ValueAsKey", "CREATE TABLE progress(key TEXT, kind INTEGER, value PRIMARY KEY);"}),
    test::PrintedName());

// A small disk: the changes that no longer fit wait in memory, the player can be told why, and once there is
// room again they reach the disk.
TEST_F(ProgressStoreSavingTest, AFullDiskKeepsChangesUntilThereIsRoomAgain) {
    test::FaultyDisk disk;
    auto store = open();
    store->setInt("GlobalCoinsCount", 10);
    disk.setCapacity(bytesIn(dir));
    int i = 0;
    for (; store->saveState() == SaveState::Saving && i < 1000; ++i)
        store->setInt("Burst" + std::to_string(i), i + 1);
    ASSERT_EQ(store->saveState(), SaveState::Retrying);
    EXPECT_EQ(store->failureRuns(), 1u);
    EXPECT_EQ(store->saveProblem(), "the disk is full");
    store->setInt("GlobalCoinsCount", 18);
    store->setInt("ArenaLvlNum1", 3);
    EXPECT_GE(store->unsavedChanges(), 3u);
    EXPECT_EQ(store->getInt("GlobalCoinsCount"), 18);
    EXPECT_FALSE(store->retrySaving());
    EXPECT_EQ(store->failureRuns(), 1u) << "retries of the same fault are one run of failures";

    disk.setCapacity(test::FaultyDisk::kUnlimited);
    EXPECT_TRUE(store->retrySaving());
    EXPECT_EQ(store->saveState(), SaveState::Saving);
    EXPECT_EQ(store->unsavedChanges(), 0u);
    EXPECT_EQ(store->saveProblem(), "");

    disk.setCapacity(bytesIn(dir));
    for (int j = 0; j < 50 && store->saveState() == SaveState::Saving; ++j) store->setInt("Late", j);
    EXPECT_EQ(store->failureRuns(), 2u) << "failing again after a recovery is a new run";
    disk.setCapacity(test::FaultyDisk::kUnlimited);
    EXPECT_TRUE(store->flush());
    store.reset();

    store = open();
    EXPECT_EQ(store->getInt("GlobalCoinsCount"), 18);
    EXPECT_EQ(store->getInt("ArenaLvlNum1"), 3);
    for (int j = 0; j < i; ++j) ASSERT_EQ(store->getInt("Burst" + std::to_string(j)), j + 1) << j;
}

// The write-ahead log only starts over from its beginning after a checkpoint, and failing writes never
// cause one: without a retry that checkpoints, a disk filled by the save's own log would stay full for good.
TEST_F(ProgressStoreSavingTest, ARetryReclaimsTheRoomOfTheSavesOwnLog) {
    test::FaultyDisk disk;
    auto store = open();
    for (int i = 0; i < 200; ++i) store->setInt("Key" + std::to_string(i), 0);
    ASSERT_TRUE(store->flush());
    // The same keys again: the log grows while the database keeps its pages.
    for (int round = 1; round <= 3; ++round)
        for (int i = 0; i < 200; ++i) store->setInt("Key" + std::to_string(i), round);
    ASSERT_GT(std::filesystem::file_size(dir / "progress.db-wal"), 100'000u);
    disk.setCapacity(bytesIn(dir));
    store->setInt("Key7", 99);
    ASSERT_EQ(store->saveState(), SaveState::Retrying);

    EXPECT_TRUE(store->retrySaving()) << "no room was freed, yet the log's own room is enough";
    EXPECT_EQ(store->saveState(), SaveState::Saving);
    store->setInt("Key8", 98);
    EXPECT_EQ(store->saveState(), SaveState::Saving);
    store.reset();
    disk.setCapacity(test::FaultyDisk::kUnlimited);
    store = open();
    EXPECT_EQ(store->getInt("Key7"), 99);
    EXPECT_EQ(store->getInt("Key8"), 98);
    EXPECT_EQ(store->getInt("Key9"), 3);
}

// Without a file at all (here: a data directory that cannot be made) every real change of the session is
// unsaved; rewriting what is already there is none.
TEST_F(ProgressStoreSavingTest, AMemoryOnlyStoreCountsEveryRealChange) {
    test::writeFile(dir / "blocked", "a file where the directory should be");
    auto store = ProgressStore::open(dir / "blocked" / "data", log, fixedStamp);
    EXPECT_EQ(store->saveState(), SaveState::NotSaving);
    EXPECT_FALSE(store->saveProblem().empty());
    EXPECT_TRUE(store->retrySaving()) << "nothing to save yet";
    store->setInt("Energy", 9);
    store->setInt("Energy", 9);
    store->deleteKey("Absent");
    EXPECT_EQ(store->unsavedChanges(), 1u);
    store->deleteAll();
    EXPECT_EQ(store->unsavedChanges(), 2u);
    store->deleteAll();
    EXPECT_EQ(store->unsavedChanges(), 2u);
    EXPECT_FALSE(store->retrySaving());
}

}  // namespace
}  // namespace gb
