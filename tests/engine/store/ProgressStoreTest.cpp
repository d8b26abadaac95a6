/*
 * Checks that a ProgressStore gives back exactly what was put in, first from memory and then from
 * disk, and that foreign rows, a file in use or failing writes do not cost the player other
 * progress. Tests run in sessions: a store is opened, changed and destroyed, and a new one on the
 * same directory must then answer from the file. The old store has to be gone before the next
 * open, because a file that is still held makes the newcomer work from memory alone. The captured
 * log is part of the contract too, so tests count its warnings and errors as well as the values.
 */
#include "engine/store/ProgressStore.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/engine/store/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <variant>

namespace gb {
namespace {

using test::fixedStamp;
using test::linesAt;
using test::mentions;

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The inverse of bitsOf, for floats that no literal can spell, such as a NaN with chosen payload
// bits.
float floatOf(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class ProgressStoreTest : public ::testing::Test {
protected:
    ProgressStoreTest() { log.startCapture(); }

    // Repeated calls in one test share the directory, which is what lets a later store see the
    // earlier one's file. The fixed clock makes the name of a set-aside file predictable, so tests
    // can check that none appeared.
    std::unique_ptr<ProgressStore> open() { return ProgressStore::open(dir.path(), log, fixedStamp); }

    test::TempDir dir;
    Log log{LogLevel::Off};
};

using Value = std::variant<std::int32_t, float, std::string>;

struct RoundTrip {
    std::string key;
    Value value;
};

// The values sit at the edges of their kinds: integer limits, negative zero, the smallest
// denormal, an embedded NUL, an empty key. "Energy" and "energy" must stay apart, or the later -7
// would replace the 7. "WithNul" passes its length of 3 because a plain C string would end after
// the "a".
const std::vector<RoundTrip>& roundTrips() {
    static const std::vector<RoundTrip> cases = {
        {"Zero", 0},
        {"Negative", -42},
        {"Int32Max", std::numeric_limits<std::int32_t>::max()},
        {"Int32Min", std::numeric_limits<std::int32_t>::min()},
        {"Energy", 7},
        {"energy", -7},  // keys are case-sensitive
        {"FloatHalf", 1.5f},
        {"FloatTenth", 0.1f},
        {"FloatNegZero", -0.0f},
        {"FloatDenormal", std::numeric_limits<float>::denorm_min()},
        {"FloatMax", std::numeric_limits<float>::max()},
        {"FloatInf", -std::numeric_limits<float>::infinity()},
        {"FloatNaNPayload", floatOf(0x7fc01234u)},
        {"EmptyString", std::string()},
        {"Plain", std::string("20.12.2026 05:43:12")},
        {"Utf8", std::string("Größe — 機械 🤖")},
        {"WithNul", std::string("a\0b", 3)},
        {"Long", std::string(20000, 'x')},
        {"Schlüssel-機械", 3},
        {"", std::string("empty key")},
    };
    return cases;
}

// A variant holds one alternative at a time and get_if gives null for the others, so exactly one
// of the three setters runs.
void setValue(ProgressStore& store, const RoundTrip& c) {
    if (auto* i = std::get_if<std::int32_t>(&c.value)) store.setInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value)) store.setFloat(c.key, *f);
    if (auto* s = std::get_if<std::string>(&c.value)) store.setString(c.key, *s);
}

void expectValue(const ProgressStore& store, const RoundTrip& c, const char* when) {
    SCOPED_TRACE(std::string(when) + " key \"" + c.key + "\"");
    // A missing key reads as a default, so "Zero" and "EmptyString" would pass on the getters
    // alone. hasKey tells a stored default from an absent one.
    EXPECT_TRUE(store.hasKey(c.key));
    if (auto* i = std::get_if<std::int32_t>(&c.value)) {
        EXPECT_EQ(store.getInt(c.key), *i);
    } else if (auto* f = std::get_if<float>(&c.value)) {
        EXPECT_EQ(bitsOf(store.getFloat(c.key)), bitsOf(*f));
    } else {
        EXPECT_EQ(store.getString(c.key), std::get<std::string>(c.value));
    }
}

TEST_F(ProgressStoreTest, EveryKindRoundTripsExactlyInMemoryAndAcrossReopen) {
    {
        auto store = open();
        // All cases are written before the first is read, so a key that overwrote another one
        // shows up as a wrong value.
        for (const auto& c : roundTrips()) setValue(*store, c);
        for (const auto& c : roundTrips()) expectValue(*store, c, "before reopen");
    }
    auto store = open();
    EXPECT_FALSE(store->recoveryNotice());
    for (const auto& c : roundTrips()) expectValue(*store, c, "after reopen");
    // Reading a value as another kind, or skipping a row at load, logs a warning, so silence here
    // means that each row came back under its own kind.
    EXPECT_TRUE(linesAt(log, LogLevel::Warn).empty());
    EXPECT_TRUE(linesAt(log, LogLevel::Error).empty());
}

TEST_F(ProgressStoreTest, AbsentKeysReadTheirDefaultsSilently) {
    auto store = open();
    EXPECT_FALSE(store->hasKey("ArenaLvlNum12"));
    EXPECT_EQ(store->getInt("ArenaLvlNum12"), 0);
    EXPECT_EQ(bitsOf(store->getFloat("TotalTimeActive")), bitsOf(0.0f));
    EXPECT_EQ(store->getString("LastEnergyTime"), "");
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->recoveryNotice());
    // The log must be empty at every captured level: a game asks for keys it has not written yet
    // as a matter of course, and a new store is no event either.
    EXPECT_TRUE(log.captured().empty());
}

TEST_F(ProgressStoreTest, DeletionsPersist) {
    {
        auto store = open();
        store->setInt("FightCoinsCount", 120);
        store->setInt("StarsCount", 2);
        store->setString("LastEnergyTime", "now");
        // One delete hits an existing row and the next a key without one, which must do no harm to
        // its neighbours.
        store->deleteKey("StarsCount");
        store->deleteKey("NeverWritten");
        EXPECT_FALSE(store->hasKey("StarsCount"));
        EXPECT_EQ(store->getInt("StarsCount"), 0);
    }
    {
        auto store = open();
        EXPECT_EQ(store->getInt("FightCoinsCount"), 120);
        EXPECT_EQ(store->getString("LastEnergyTime"), "now");
        EXPECT_FALSE(store->hasKey("StarsCount"));
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("FightCoinsCount"));
        EXPECT_FALSE(store->hasKey("LastEnergyTime"));
        // Written after the wipe in the same session, so it must survive: the order of deleteAll
        // and later sets has to hold on disk as well.
        store->setInt("AfterReset", 1);
    }
    auto store = open();
    EXPECT_FALSE(store->hasKey("FightCoinsCount"));
    EXPECT_FALSE(store->hasKey("LastEnergyTime"));
    EXPECT_EQ(store->getInt("AfterReset"), 1);
}

TEST_F(ProgressStoreTest, ASetReplacesTheKindAndTheReplacementPersists) {
    {
        auto store = open();
        store->setInt("Mixed", 5);
        store->setString("Mixed", "five");
        EXPECT_EQ(store->getString("Mixed"), "five");
        // Equal as numbers, different as bits: the second write must not be skipped as unchanged.
        store->setFloat("Signed", 0.0f);
        store->setFloat("Signed", -0.0f);
    }
    auto store = open();
    EXPECT_EQ(store->getString("Mixed"), "five");
    // The string took the place of the integer under the same key, so the old 5 must not come back
    // through getInt.
    EXPECT_EQ(store->getInt("Mixed"), 0);
    EXPECT_EQ(bitsOf(store->getFloat("Signed")), bitsOf(-0.0f));
}

struct WrongKind {
    const char* stored;
    const char* readAs;
};

TEST_F(ProgressStoreTest, ReadingAnotherKindReadsTheDefaultAndWarnsOnce) {
    const WrongKind cases[] = {{"int", "float"},    {"int", "string"}, {"float", "int"},
                               {"float", "string"}, {"string", "int"}, {"string", "float"}};
    auto store = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " read as " + c.readAs);
        // Each pair gets its own key, such as Key_int_float, so no case reads what an earlier one
        // stored.
        const std::string key = std::string("Key_") + c.stored + "_" + c.readAs;
        if (std::string_view(c.stored) == "int") store->setInt(key, 9);
        if (std::string_view(c.stored) == "float") store->setFloat(key, 9.5f);
        if (std::string_view(c.stored) == "string") store->setString(key, "9");
        // Drops whatever the setup logged, so the count below covers the single read.
        log.clearCaptured();

        const std::string_view readAs = c.readAs;
        if (readAs == "int") {
            // The stored 9.5f or "9" could be converted to 9. A 0 shows that the store does not
            // convert between kinds.
            EXPECT_EQ(store->getInt(key), 0);
        } else if (readAs == "float") {
            EXPECT_EQ(bitsOf(store->getFloat(key)), bitsOf(0.0f));
        } else {
            EXPECT_EQ(store->getString(key), "");
        }

        const auto warnings = linesAt(log, LogLevel::Warn);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(mentions(warnings[0], {"\"" + key + "\"", c.stored, c.readAs})) << warnings[0];
        // The mismatched read leaves the stored value in place.
        EXPECT_TRUE(store->hasKey(key));
    }
}

// Rows a future or foreign writer left behind must not cost the rest of the progress.
TEST_F(ProgressStoreTest, RowsItCannotReadAreSkippedAndLogged) {
    { open()->setInt("GlobalCoinsCount", 300); }
    {
        // The store from the line above is already closed, and this connection closes at the end
        // of the block, so neither is in the other's way. The rows break the format in different
        // ways: an unknown kind 9, text under kind 1, 1099511627776 (2 to the 40th) where 32 bits
        // must do, a negative number as float bits, and a number under the string kind.
        test::RawDb raw(dir / "progress.db");
        ASSERT_EQ(raw.exec("INSERT INTO progress VALUES('FutureKind', 9, 1);"
                           "INSERT INTO progress VALUES('TextAsInt', 1, 'abc');"
                           "INSERT INTO progress VALUES('HugeInt', 1, 1099511627776);"
                           "INSERT INTO progress VALUES('NegativeBits', 2, -1);"
                           "INSERT INTO progress VALUES('IntAsString', 3, 5);"),
                  SQLITE_OK);
    }
    auto store = open();
    EXPECT_EQ(store->getInt("GlobalCoinsCount"), 300);
    EXPECT_FALSE(store->recoveryNotice());
    EXPECT_TRUE(store->isPersistent());
    // Single bad rows are no reason to set the whole file aside.
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string("progress.db.corrupt-") + test::kStamp)));
    const auto warnings = linesAt(log, LogLevel::Warn);
    ASSERT_EQ(warnings.size(), 5u);
    // The texts are joined before the search, so the order in which rows are loaded does not
    // matter.
    EXPECT_TRUE(mentions(warnings[0] + warnings[1] + warnings[2] + warnings[3] + warnings[4],
                         {"FutureKind", "kind 9", "TextAsInt", "HugeInt", "NegativeBits", "IntAsString"}));
    for (const char* key : {"FutureKind", "TextAsInt", "HugeInt", "NegativeBits", "IntAsString"})
        EXPECT_FALSE(store->hasKey(key)) << key;

    // The game can write over such a key, and deleting one removes its row.
    store->setInt("FutureKind", 4);
    store->deleteKey("TextAsInt");
    store.reset();
    EXPECT_EQ(open()->getInt("FutureKind"), 4);
    // A skipped row is invisible through hasKey whether or not it is still there, so the table
    // itself is asked.
    EXPECT_EQ(
        test::RawDb(dir / "progress.db").scalar("SELECT count(*) FROM progress WHERE key = 'TextAsInt'"),
        "0");
}

// The database file alone, without its WAL, is what survives a power cut before the WAL reached the disk.
TEST_F(ProgressStoreTest, FlushMovesEveryChangeIntoTheDatabaseFile) {
    test::TempDir before, after;
    auto store = open();
    store->setInt("Energy", 9);
    store->setString("LastEnergyTime", "23.12.2026 05:43:12");
    // Copies the main file without its log while the store is still open. The key missing from
    // this copy shows that the write had so far reached the log alone, and that flush made the
    // difference.
    std::filesystem::copy_file(dir / "progress.db", before / "progress.db");
    EXPECT_TRUE(store->flush());
    std::filesystem::copy_file(dir / "progress.db", after / "progress.db");

    EXPECT_FALSE(ProgressStore::open(before.path(), log, fixedStamp)->hasKey("Energy"));
    auto copy = ProgressStore::open(after.path(), log, fixedStamp);
    EXPECT_EQ(copy->getInt("Energy"), 9);
    EXPECT_EQ(copy->getString("LastEnergyTime"), "23.12.2026 05:43:12");
    EXPECT_FALSE(copy->recoveryNotice());
}

// A store file that another connection holds is in use, not damaged: it must be left alone.
TEST_F(ProgressStoreTest, AFileHeldElsewhereIsNotTakenForDamage) {
    auto first = open();
    first->setInt("GlobalCoinsCount", 50);

    auto second = open();
    EXPECT_FALSE(second->isPersistent());
    ASSERT_TRUE(second->recoveryNotice());
    EXPECT_EQ(linesAt(log, LogLevel::Error).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string("progress.db.corrupt-") + test::kStamp)));
    // It still works for the session, from memory.
    second->setInt("GlobalCoinsCount", 1);
    EXPECT_EQ(second->getInt("GlobalCoinsCount"), 1);
    // A store working from memory has no file to bring up to date, so flush reports failure.
    EXPECT_FALSE(second->flush());
    second.reset();

    EXPECT_EQ(first->getInt("GlobalCoinsCount"), 50);
    first.reset();
    EXPECT_EQ(open()->getInt("GlobalCoinsCount"), 50);
}

// Makes every file write of this process fail, as a full disk does, until it ends.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the size limit raises SIGXFSZ, which ends the process by default. It is
        // ignored before the limit drops, so that writes return an error instead.
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        // Lowering just the soft limit lets the destructor raise it again without privileges.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(ProgressStoreTest, FailedWritesAreLoggedOnceKeptInMemoryAndCaughtUpLater) {
    auto store = open();
    store->setInt("GlobalCoinsCount", 10);
    store->setInt("StarsCount", 3);
    {
        FullDisk full;
        for (int i = 0; i < 50; ++i) store->setInt("Burst" + std::to_string(i), i);
        store->setInt("GlobalCoinsCount", 11);
        store->deleteKey("StarsCount");
        store->setFloat("TotalTimeActive", 12.5f);
        EXPECT_FALSE(store->flush());

        // More than fifty operations fail in this block, yet one error line covers the whole run
        // of failures.
        EXPECT_EQ(linesAt(log, LogLevel::Error).size(), 1u);
        EXPECT_EQ(store->getInt("Burst49"), 49);
        EXPECT_EQ(store->getInt("GlobalCoinsCount"), 11);
        EXPECT_FALSE(store->hasKey("StarsCount"));
    }
    // The first write after the fault carries the waiting changes along. The single Info line
    // below marks the recovery, without a second error.
    store->setInt("AfterRecovery", 1);
    EXPECT_EQ(linesAt(log, LogLevel::Error).size(), 1u);
    EXPECT_EQ(linesAt(log, LogLevel::Info).size(), 1u);
    store.reset();

    store = open();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store->getInt("Burst" + std::to_string(i)), i);
    EXPECT_EQ(store->getInt("GlobalCoinsCount"), 11);
    EXPECT_FALSE(store->hasKey("StarsCount"));
    EXPECT_EQ(store->getFloat("TotalTimeActive"), 12.5f);
    EXPECT_EQ(store->getInt("AfterRecovery"), 1);
}

TEST_F(ProgressStoreTest, AFailedDeleteAllIsCaughtUpByTheNextSave) {
    auto store = open();
    store->setInt("GlobalCoinsCount", 10);
    store->setInt("StarsCount", 3);
    {
        FullDisk full;
        // The wipe fails on disk, so both old rows are still in the file while memory is already
        // empty. The next good save must remove them and keep FingerTutorial, which was set after
        // the wipe.
        store->deleteAll();
        store->setInt("FingerTutorial", 2);
        EXPECT_FALSE(store->hasKey("GlobalCoinsCount"));
    }
    store->setInt("RateGameCheckCount", 1);
    store.reset();

    store = open();
    EXPECT_FALSE(store->hasKey("GlobalCoinsCount"));
    EXPECT_FALSE(store->hasKey("StarsCount"));
    EXPECT_EQ(store->getInt("FingerTutorial"), 2);
    EXPECT_EQ(store->getInt("RateGameCheckCount"), 1);
}

}  // namespace
}  // namespace gb
