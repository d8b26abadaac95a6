#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/store/RowDecoding.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gb {

class Log;

/// Returns the local date-time as "YYYYMMDD-HHMMSS"; it dates the name a damaged save is moved aside to.
using DateStampClock = std::function<std::string()>;

/// The player's progress: a persistent map from case-sensitive keys to an int32, a float or a string.
///
/// Reads come from memory only. Every change goes to an SQLite file in the data directory at once, one
/// autocommitted statement per change in WAL mode with synchronous=NORMAL: a change survives a killed process
/// as soon as the call returns, and survives a power loss after the next flush(). A damaged file is moved
/// aside under a dated name and the store starts afresh; a file that cannot be opened at all (locked,
/// unreadable) leaves the store working from memory for the session. A file that can be read but not
/// written (read-only) is loaded and the session goes on from memory; a table of another layout is loaded,
/// moved aside and written afresh. A write that fails (a full disk) keeps its change in memory and is
/// retried. No call throws or fails loudly: faults are logged, and saveState() tells the game how saving
/// stands so that the player can be told.
///
/// On disk: table progress(key TEXT PRIMARY KEY, kind INTEGER, value) where kind is 1 int (value INTEGER),
/// 2 float (value INTEGER holding the IEEE-754 bit pattern as 0 … 2^32-1, so NaN payloads and -0 survive),
/// 3 string (value TEXT, the bytes as given).
class ProgressStore {
public:
    /// How saving stands.
    enum class SaveState {
        /// Every change so far is on disk (durable against a killed process).
        Saving,
        /// Some changes could not be written; they are kept in memory and retried.
        Retrying,
        /// The store works from memory only for this session: changes are lost when the game closes.
        NotSaving,
    };

    /// File name of the store inside the data directory.
    static constexpr std::string_view kFileName = "progress.db";

    /// Opens (or creates) the store in `dir`, creating the directory if needed. Always returns a usable
    /// store.
    static std::unique_ptr<ProgressStore> open(const std::filesystem::path& dir, Log& log,
                                               DateStampClock clock);

    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    /// The integer under `key`; 0 when absent or when the key holds another kind.
    std::int32_t getInt(std::string_view key) const;
    /// The float under `key`; 0.0f when absent or when the key holds another kind.
    float getFloat(std::string_view key) const;
    /// The string under `key`; empty when absent or when the key holds another kind.
    std::string getString(std::string_view key) const;

    /// Creates or replaces `key` with an integer, whatever kind it held before.
    void setInt(std::string_view key, std::int32_t value);
    /// Creates or replaces `key` with a float, whatever kind it held before.
    void setFloat(std::string_view key, float value);
    /// Creates or replaces `key` with a string, whatever kind it held before.
    void setString(std::string_view key, std::string_view value);

    /// Whether `key` holds a value of any kind.
    bool hasKey(std::string_view key) const;
    /// Removes `key`; nothing happens when it is absent.
    void deleteKey(std::string_view key);
    /// Removes every key.
    void deleteAll();
    /// Makes every change so far durable against power loss; false when that could not be done.
    bool flush();

    /// A message for the player when the saved progress was lost or cannot be saved this session.
    const std::optional<std::string>& recoveryNotice() const { return notice_; }
    /// Forgets the notice once the game has shown it.
    void dismissRecoveryNotice() { notice_.reset(); }
    /// False when the store works from memory only for this session.
    bool isPersistent() const { return db_ != nullptr; }
    /// Full path of the database file.
    const std::filesystem::path& filePath() const { return file_; }

    SaveState saveState() const;
    /// Changes of this session that are not on disk: failed writes waiting for a retry, or every change made
    /// while the store works from memory only.
    std::size_t unsavedChanges() const;
    /// Why saving does not work, in the player's words ("the disk is full"); empty while it works.
    std::string saveProblem() const;
    /// Counts the runs of failed writes so far; a new run starts when saving fails after having worked.
    std::uint32_t failureRuns() const { return failureRuns_; }
    /// Writes the failed changes again (reclaiming the log's space first when the disk was full); true when
    /// nothing is left unsaved. A store that works from memory only stays so.
    bool retrySaving();

private:
    using Entry = store::StoredValue;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    struct OpenResult;

    ProgressStore(const std::filesystem::path& dir, Log& log, DateStampClock clock);

    void start();
    OpenResult openDatabase();
    OpenResult loadRows();
    void closeDatabase();
    bool moveAside(std::filesystem::path& aside, std::string& why) const;
    std::string dateStamp() const;

    template <class T>
    T read(std::string_view key, const char* kind) const;
    void put(std::string_view key, Entry value);
    void persist(const std::string& key);
    int writeRow(const std::string& key);
    bool catchUp();
    bool hasBacklog() const { return unsavedAll_ || !unsaved_.empty(); }
    void reportFailure(std::string_view what, int rc);
    void reportRecovery();
    void startFromMemory(OpenResult result);
    void rewriteMisshapen();
    bool checkLayout(std::string& why);

    Log& log_;
    DateStampClock clock_;
    std::filesystem::path dir_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> cache_;
    // Keys whose row on disk may differ from the cache because their write failed; unsavedAll_ when a
    // deleteAll failed and the whole table must be rewritten from the cache.
    std::unordered_set<std::string> unsaved_;
    bool unsavedAll_ = false;
    bool failing_ = false;
    std::size_t failedWrites_ = 0;
    std::uint32_t failureRuns_ = 0;
    // SQLite's code of the latest failure: the cause told to the player.
    int problem_ = 0;
    // Changes made while the store has no file to write to.
    std::size_t memoryOnlyChanges_ = 0;
    std::optional<std::string> notice_;
};

}  // namespace gb
