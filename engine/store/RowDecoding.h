#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

struct sqlite3_stmt;

namespace gb::store {

/// A value of the progress store: an int32, a float or a string.
using StoredValue = std::variant<std::int32_t, float, std::string>;

/// Kinds of the table's kind column.
inline constexpr int kKindInt = 1;
inline constexpr int kKindFloat = 2;
inline constexpr int kKindString = 3;

/// One saved row as read back: the value, or why the row cannot be trusted.
struct DecodedRow {
    std::string key;
    std::optional<StoredValue> value;
    std::string fault;
};

/// Decodes the current row of a statement that selects key, kind and value, whatever SQLite holds in
/// them (a file edited by hand or damaged may hold any type in any column).
DecodedRow decodeRow(sqlite3_stmt* select);

/// The bit pattern of a float as stored (0 … 2^32-1, so NaN payloads and -0 survive), and back.
std::uint32_t floatBits(float value);
float floatFromBits(std::uint32_t bits);

}  // namespace gb::store
