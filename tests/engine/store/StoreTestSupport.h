#pragma once

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gb::test {

/// The fixed date-time the tests' aside names carry.
inline constexpr const char* kStamp = "20261223-054312";

/// A clock that always says kStamp.
inline std::string fixedStamp() {
    return kStamp;
}

/// Captured lines of one level.
inline std::vector<std::string> linesAt(const Log& log, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& line : log.captured())
        if (line.level == level) out.push_back(line.text);
    return out;
}

/// Whether a text contains every one of the given pieces.
inline bool mentions(std::string_view text, std::initializer_list<std::string_view> pieces) {
    for (auto piece : pieces)
        if (text.find(piece) == std::string_view::npos) return false;
    return true;
}

/// A plain SQLite connection for looking at or tampering with a store file behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    /// Runs statements; returns SQLite's result code.
    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

    /// Column 0 of the first row as text, or "<error>" when the query fails.
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out = text ? text : "NULL";
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace gb::test
