#include "engine/store/ProgressStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cstring>
#include <system_error>

namespace gb {
namespace {

using store::floatBits;
using store::kKindFloat;
using store::kKindInt;
using store::kKindString;

// Another process holding the file (a stray tool, a second copy that slipped past the instance lock) gets a
// short grace period; the game must not freeze on it.
constexpr int kBusyTimeoutMs = 100;

// Skipped rows are reported one by one up to this many, then summed up in one line.
constexpr int kSkippedRowsReported = 5;

// Sidecar files SQLite may keep next to the database; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

const char* kindName(std::size_t variantIndex) {
    switch (variantIndex) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += std::string(suffix);
    return out;
}

// What stops saving, told in the player's words.
std::string problemInWords(int rc) {
    switch (rc & 0xff) {
        case 0:
            return {};
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the save file is read-only";
        case SQLITE_IOERR:
            return "the disk reports a write error";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds the save file";
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the save file cannot be opened for writing";
        default:
            return "the save file cannot be written";
    }
}

// Resets a statement when the scope ends, so a failed step never leaves it half-run.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementReset() { sqlite3_reset(stmt_); }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// Runs one statement that returns at most one interesting row; `firstText` gets column 0 of the first row.
int queryFirst(sqlite3* db, const char* sql, std::string* firstText) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstText) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            *firstText = text ? text : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

struct ProgressStore::OpenResult {
    // Unwritable: the rows were read but nothing can be written. Misshapen: the rows were read from a table
    // whose layout the store cannot write to.
    enum class Kind { Ok, Damaged, Unavailable, Unwritable, Misshapen };
    Kind kind = Kind::Ok;
    std::string reason;
    int code = 0;

    static OpenResult ok() { return {}; }
    static OpenResult damaged(std::string why) { return {Kind::Damaged, std::move(why)}; }
    static OpenResult unavailable(std::string why, int rc = SQLITE_CANTOPEN) {
        return {Kind::Unavailable, std::move(why), rc};
    }
    static OpenResult unwritable(std::string why, int rc) { return {Kind::Unwritable, std::move(why), rc}; }
    static OpenResult misshapen(std::string why) { return {Kind::Misshapen, std::move(why)}; }
};

std::unique_ptr<ProgressStore> ProgressStore::open(const std::filesystem::path& dir, Log& log,
                                                   DateStampClock clock) {
    std::unique_ptr<ProgressStore> store(new ProgressStore(dir, log, std::move(clock)));
    store->start();
    return store;
}

ProgressStore::ProgressStore(const std::filesystem::path& dir, Log& log, DateStampClock clock)
    : log_(log), clock_(std::move(clock)), dir_(dir), file_(dir / std::string(kFileName)) {}

ProgressStore::~ProgressStore() {
    closeDatabase();
}

namespace {
constexpr std::string_view kUnsavedNotice =
    "Your saved progress could not be opened. You can play, but progress made now will not be saved.";
}  // namespace

void ProgressStore::start() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        log_.errorf("Progress store: cannot create the data directory {}: {}; progress will not be saved",
                    dir_.string(), ec.message());
        notice_ = std::string(kUnsavedNotice);
        problem_ = SQLITE_CANTOPEN;
        return;
    }

    OpenResult result = openDatabase();
    if (result.kind == OpenResult::Kind::Ok) return;
    if (result.kind == OpenResult::Kind::Misshapen) {
        log_.warnf("Progress store: {} has {}; its rows are kept and written to a fresh store",
                   file_.string(), result.reason);
        rewriteMisshapen();
        return;
    }
    closeDatabase();
    if (result.kind == OpenResult::Kind::Unavailable || result.kind == OpenResult::Kind::Unwritable) {
        startFromMemory(std::move(result));
        return;
    }
    cache_.clear();

    std::filesystem::path aside;
    std::string why;
    if (!moveAside(aside, why)) {
        log_.errorf(
            "Progress store: {} is damaged ({}) and could not be moved aside ({}); progress of this session "
            "will not be saved",
            file_.string(), result.reason, why);
        notice_ = std::string(kUnsavedNotice);
        problem_ = SQLITE_CANTOPEN;
        return;
    }
    log_.errorf("Progress store: {} is damaged ({}); moved it aside to {} and started a fresh store",
                file_.string(), result.reason, aside.filename().string());
    notice_ =
        "Your saved progress was damaged and could not be loaded, so the game starts afresh. The damaged "
        "save was kept as " +
        aside.filename().string() + ".";

    OpenResult fresh = openDatabase();
    if (fresh.kind != OpenResult::Kind::Ok) {
        closeDatabase();
        cache_.clear();
        log_.errorf(
            "Progress store: cannot create a fresh {} ({}); progress of this session will not be saved",
            file_.string(), fresh.reason);
        *notice_ += " Progress made now will not be saved.";
        problem_ = fresh.code ? fresh.code : SQLITE_CANTOPEN;
    }
}

void ProgressStore::startFromMemory(OpenResult result) {
    problem_ = result.code ? result.code : SQLITE_CANTOPEN;
    if (result.kind == OpenResult::Kind::Unavailable) {
        cache_.clear();
        log_.errorf("Progress store: cannot open {} ({}); progress of this session will not be saved",
                    file_.string(), result.reason);
        notice_ = std::string(kUnsavedNotice);
        return;
    }
    // What could be read is the player's progress; only saving is impossible, so the session starts from it.
    log_.errorf(
        "Progress store: loaded {} keys from {} but cannot write to it ({}); progress of this session will "
        "not be saved",
        cache_.size(), file_.string(), result.reason);
    notice_ = "Your saved progress was loaded, but it cannot be saved: " + problemInWords(problem_) +
              ". You can continue without saving; what you win now is lost when the game closes.";
}

void ProgressStore::rewriteMisshapen() {
    auto rows = std::move(cache_);
    closeDatabase();
    std::filesystem::path aside;
    std::string why;
    OpenResult fresh = OpenResult::unavailable("", SQLITE_CANTOPEN);
    if (moveAside(aside, why)) {
        fresh = openDatabase();
    } else {
        fresh.reason = "cannot move it aside: " + why;
    }
    if (fresh.kind != OpenResult::Kind::Ok) {
        closeDatabase();
        cache_ = std::move(rows);
        startFromMemory(OpenResult::unwritable(fresh.reason, fresh.code ? fresh.code : SQLITE_CANTOPEN));
        return;
    }
    cache_ = std::move(rows);
    notice_ =
        "Your saved progress was stored in a layout the game cannot write to. Everything that could be "
        "read was kept, and the original file was kept as " +
        aside.filename().string() + ".";
    log_.infof("Progress store: moved the original aside to {}", aside.filename().string());
    // The rows go in as one transaction; should that fail they wait as any failed write does.
    unsavedAll_ = !cache_.empty();
    if (unsavedAll_ && catchUp()) reportRecovery();
}

bool ProgressStore::checkLayout(std::string& why) {
    // Every write is an upsert on the key, which needs the key to be the table's one primary key.
    std::string columns, primaryColumns, keyIsPrimary;
    const char* info = "SELECT count(*) FROM pragma_table_info('progress')";
    int rc = queryFirst(db_, info, &columns);
    if (rc == SQLITE_OK) rc = queryFirst(db_, (std::string(info) + " WHERE pk > 0").c_str(), &primaryColumns);
    if (rc == SQLITE_OK)
        rc = queryFirst(db_, (std::string(info) + " WHERE name = 'key' AND pk = 1").c_str(), &keyIsPrimary);
    // No table yet (a fresh store), or nothing to tell: the schema step reports its own faults.
    if (rc != SQLITE_OK || columns == "0") return true;
    if (keyIsPrimary == "1" && primaryColumns == "1") return true;
    why = "a progress table whose primary key is not the key";
    return false;
}

ProgressStore::OpenResult ProgressStore::openDatabase() {
    auto failure = [this](int rc, std::string_view step) {
        std::string why = fmt::format("{}: {}", step, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return isDamage(rc) ? OpenResult::damaged(std::move(why))
                            : OpenResult::unavailable(std::move(why), rc);
    };

    // A link planted where the store belongs would have every save written through it to wherever it
    // points; such a file is refused, and the session goes on unsaved with the notice that says so.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
#ifdef SQLITE_OPEN_NOFOLLOW
    flags |= SQLITE_OPEN_NOFOLLOW;
#endif
    int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return failure(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed its checks nothing may write to it, not even the checkpoint SQLite runs
    // on close: a damaged file must reach its aside name byte for byte.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Exclusive locking keeps the WAL index in process memory instead of a shared -shm mapping (not every
    // target has one) and keeps other writers out for as long as the game runs. A file that opened for
    // reading only cannot be read in that mode once it is in WAL mode; it is read as it is, and never
    // written.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        rc = queryFirst(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr);
        if (rc != SQLITE_OK) return failure(rc, "locking mode");
    }

    std::string verdict;
    rc = queryFirst(db_, "PRAGMA integrity_check(1)", &verdict);
    if (rc != SQLITE_OK) return failure(rc, "integrity check");
    if (verdict != "ok") return OpenResult::damaged("integrity check: " + verdict);

    OpenResult loaded = loadRows();
    if (loaded.kind != OpenResult::Kind::Ok) return loaded;
    // From here on the rows are in memory: a fault that stops writing no longer loses them.
    auto cannotWrite = [&failure](int rc, std::string_view step) {
        OpenResult why = failure(rc, step);
        return isDamage(rc) ? why : OpenResult::unwritable(std::move(why.reason), rc);
    };
    if (readOnly) return OpenResult::unwritable("the file is read-only", SQLITE_READONLY);
    std::string layout;
    if (!checkLayout(layout)) return OpenResult::misshapen(layout);

    std::string mode;
    rc = queryFirst(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return cannotWrite(rc, "journal mode");
    if (mode != "wal") return OpenResult::unwritable("journal mode stays " + mode, SQLITE_CANTOPEN);
    rc = sqlite3_exec(db_,
                      "PRAGMA synchronous=NORMAL;"
                      "CREATE TABLE IF NOT EXISTS progress("
                      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return cannotWrite(rc, "schema");

    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&upsert_,
         "INSERT INTO progress(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM progress WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM progress"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return cannotWrite(rc, "prepare");
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::ok();
}

ProgressStore::OpenResult ProgressStore::loadRows() {
    auto failure = [this](int rc, std::string_view step) {
        std::string why = fmt::format("{}: {}", step, sqlite3_errmsg(db_));
        return isDamage(rc) ? OpenResult::damaged(std::move(why))
                            : OpenResult::unavailable(std::move(why), rc);
    };

    std::string hasTable;
    int rc = queryFirst(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'progress'",
                        &hasTable);
    if (rc != SQLITE_OK) return failure(rc, "schema lookup");
    if (hasTable == "0") {
        std::string objects;
        rc = queryFirst(db_, "SELECT count(*) FROM sqlite_master", &objects);
        if (rc != SQLITE_OK) return failure(rc, "schema lookup");
        // An empty database (a new or zero-length file) is simply a fresh store.
        if (objects == "0") return OpenResult::ok();
        return OpenResult::damaged("it holds other tables but no progress table");
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM progress", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        return isDamage(rc)
                   ? failure(rc, "read")
                   : OpenResult::damaged(fmt::format("progress table unreadable: {}", sqlite3_errmsg(db_)));
    }

    int skipped = 0;
    auto skip = [&](std::string_view key, std::string_view why) {
        if (++skipped <= kSkippedRowsReported)
            log_.warnf("Progress store: skipped the saved key \"{}\": {}", key, why);
    };
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        store::DecodedRow row = store::decodeRow(select);
        if (row.value) {
            cache_[row.key] = std::move(*row.value);
        } else {
            skip(row.key, row.fault);
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        cache_.clear();
        return failure(rc, "read");
    }
    if (skipped > kSkippedRowsReported)
        log_.warnf("Progress store: skipped {} saved keys in all that it could not read", skipped);
    return OpenResult::ok();
}

void ProgressStore::closeDatabase() {
    for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string ProgressStore::dateStamp() const {
    std::string raw = clock_ ? clock_() : std::string();
    std::string stamp;
    // The stamp becomes part of a file name: anything but letters, digits and dashes is dropped.
    for (char c : raw) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')
            stamp += c;
    }
    return stamp.empty() ? "undated" : stamp;
}

bool ProgressStore::moveAside(std::filesystem::path& aside, std::string& why) const {
    const std::string base = file_.filename().string() + ".corrupt-" + dateStamp();
    auto taken = [](const std::filesystem::path& target) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) return true;
        for (const char* sidecar : kSidecars) {
            if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(target, sidecar), ec)))
                return true;
        }
        return false;
    };
    // The instance lock keeps other copies of the game out, so looking first and renaming next cannot race.
    for (int n = 0; n < 10000; ++n) {
        std::filesystem::path target = dir_ / (n == 0 ? base : base + "-" + std::to_string(n));
        if (taken(target)) continue;
        std::error_code ec;
        std::filesystem::rename(file_, target, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        for (const char* sidecar : kSidecars) {
            const std::filesystem::path from = withSuffix(file_, sidecar);
            if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
            // A sidecar left behind would be taken for the fresh store's own, so this must succeed too.
            std::filesystem::rename(from, withSuffix(target, sidecar), ec);
            if (ec) {
                why = fmt::format("{}: {}", from.filename().string(), ec.message());
                return false;
            }
        }
        aside = target;
        return true;
    }
    why = "every aside name is taken";
    return false;
}

template <class T>
T ProgressStore::read(std::string_view key, const char* kind) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return T{};
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    log_.warnf("Progress store: key \"{}\" holds {} but was read as {}; reading the default", key,
               kindName(it->second.index()), kind);
    return T{};
}

std::int32_t ProgressStore::getInt(std::string_view key) const {
    return read<std::int32_t>(key, "int");
}

float ProgressStore::getFloat(std::string_view key) const {
    return read<float>(key, "float");
}

std::string ProgressStore::getString(std::string_view key) const {
    return read<std::string>(key, "string");
}

bool ProgressStore::hasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

void ProgressStore::setInt(std::string_view key, std::int32_t value) {
    put(key, value);
}

void ProgressStore::setFloat(std::string_view key, float value) {
    put(key, value);
}

void ProgressStore::setString(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

void ProgressStore::put(std::string_view key, Entry value) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(key), std::move(value)).first;
    } else {
        // Components rewrite unchanged values freely (a shop card on every display); those cost no disk
        // write. Floats compare by bits so that -0 and NaN payloads are still saved exactly.
        const bool same = it->second.index() == value.index() &&
                          (std::holds_alternative<float>(value)
                               ? floatBits(std::get<float>(value)) == floatBits(std::get<float>(it->second))
                               : it->second == value);
        if (same && !hasBacklog()) return;
        it->second = std::move(value);
    }
    if (!db_) ++memoryOnlyChanges_;
    persist(it->first);
}

void ProgressStore::deleteKey(std::string_view key) {
    std::string name(key);
    if (cache_.erase(name) && !db_) ++memoryOnlyChanges_;
    // The row goes even when the cache had no such key: it may be a row that was skipped at open.
    persist(name);
}

void ProgressStore::deleteAll() {
    if (!db_) {
        if (!cache_.empty()) ++memoryOnlyChanges_;
        cache_.clear();
        return;
    }
    cache_.clear();
    int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (rc != SQLITE_DONE) {
        unsaved_.clear();
        unsavedAll_ = true;
        reportFailure("the deletion of every key", rc);
        return;
    }
    // Disk and cache are both empty now, whatever had failed before.
    unsaved_.clear();
    unsavedAll_ = false;
    reportRecovery();
}

bool ProgressStore::flush() {
    if (!db_) return false;
    if (hasBacklog() && !retrySaving()) return false;
    // With synchronous=NORMAL a completed checkpoint syncs the WAL before copying it and the database after.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reportFailure("the flush to stable storage", rc);
        return false;
    }
    reportRecovery();
    return true;
}

int ProgressStore::writeRow(const std::string& key) {
    auto it = cache_.find(key);
    sqlite3_stmt* stmt = it == cache_.end() ? delete_ : upsert_;
    StatementReset reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != cache_.end()) {
        const Entry& entry = it->second;
        if (const auto* i = std::get_if<std::int32_t>(&entry)) {
            sqlite3_bind_int(stmt, 2, kKindInt);
            sqlite3_bind_int64(stmt, 3, *i);
        } else if (const auto* f = std::get_if<float>(&entry)) {
            sqlite3_bind_int(stmt, 2, kKindFloat);
            sqlite3_bind_int64(stmt, 3, floatBits(*f));
        } else {
            const auto& s = std::get<std::string>(entry);
            sqlite3_bind_int(stmt, 2, kKindString);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void ProgressStore::persist(const std::string& key) {
    if (!db_) return;
    const int rc = writeRow(key);
    if (rc != SQLITE_OK) {
        if (!unsavedAll_) unsaved_.insert(key);
        reportFailure(fmt::format("key \"{}\"", key), rc);
        return;
    }
    unsaved_.erase(key);
    if (hasBacklog() && !catchUp()) return;
    reportRecovery();
}

bool ProgressStore::catchUp() {
    // One transaction, so that a half caught-up backlog never reaches the disk.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && unsavedAll_) {
        rc = sqlite3_step(deleteAll_);
        sqlite3_reset(deleteAll_);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        for (auto it = cache_.begin(); rc == SQLITE_OK && it != cache_.end(); ++it) rc = writeRow(it->first);
    } else {
        for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) rc = writeRow(*it);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reportFailure(
            fmt::format("the {} changes that had failed", unsavedAll_ ? cache_.size() : unsaved_.size()), rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    unsaved_.clear();
    unsavedAll_ = false;
    return true;
}

ProgressStore::SaveState ProgressStore::saveState() const {
    if (!db_) return SaveState::NotSaving;
    return hasBacklog() ? SaveState::Retrying : SaveState::Saving;
}

std::size_t ProgressStore::unsavedChanges() const {
    if (!db_) return memoryOnlyChanges_;
    // A failed deletion of every key counts once, with the rows that must be written after it.
    if (unsavedAll_) return cache_.size() + 1;
    return unsaved_.size();
}

std::string ProgressStore::saveProblem() const {
    return saveState() == SaveState::Saving ? std::string() : problemInWords(problem_);
}

bool ProgressStore::retrySaving() {
    if (!db_) return memoryOnlyChanges_ == 0;
    if (!hasBacklog()) return true;
    // In WAL mode a full disk is mostly the log itself: it only starts over from its beginning once a
    // checkpoint has copied it into the database, and the game's small writes never trigger one by
    // themselves while they fail. Copying needs little room, and then the log's space is free again.
    if ((problem_ & 0xff) == SQLITE_FULL)
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (!catchUp()) return false;
    reportRecovery();
    return true;
}

void ProgressStore::reportFailure(std::string_view what, int rc) {
    ++failedWrites_;
    problem_ = rc;
    if (failing_) return;
    failing_ = true;
    ++failureRuns_;
    // One line per run of failures: a full disk would otherwise add a line for every change the game makes.
    log_.errorf(
        "Progress store: cannot save {} to {}: {} ({}); the game goes on from memory and saving is retried "
        "with "
        "each change",
        what, file_.string(), sqlite3_errmsg(db_), sqlite3_errstr(rc));
}

void ProgressStore::reportRecovery() {
    if (!failing_) return;
    log_.infof("Progress store: saving works again; {} failed saves have been caught up", failedWrites_);
    failing_ = false;
    failedWrites_ = 0;
}

}  // namespace gb
