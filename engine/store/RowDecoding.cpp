/*
 * Turns one row of the progress table into a typed value or a fault text, and converts floats to
 * and from their stored bit patterns. decodeRow takes the key first, then the kind, and the kind
 * decides which check the value must pass. Whenever it sets a fault it leaves the value empty, so
 * the caller learns of a bad row from the result.
 */
#include "engine/store/RowDecoding.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstring>

namespace gb::store {

// Copies the bytes, not the number: 1.0f becomes 1065353216 and -0.0f becomes 2147483648, which
// needs the unsigned type.
std::uint32_t floatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatFromBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

DecodedRow decodeRow(sqlite3_stmt* select) {
    DecodedRow row;
    // Types first: a column's type is undefined once it has been read as another type.
    const int keyType = sqlite3_column_type(select, 0);
    const int kindType = sqlite3_column_type(select, 1);
    const int valueType = sqlite3_column_type(select, 2);
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    // The length is asked for after the text, so it counts the UTF-8 bytes just read and keeps a
    // key with a zero byte inside whole.
    row.key.assign(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    if (keyType == SQLITE_NULL) {
        row.fault = "no key";
        return row;
    }
    // A kind that is not stored as an integer becomes 0, which matches no kind, so the text '1' is
    // refused too.
    const sqlite3_int64 kind = kindType == SQLITE_INTEGER ? sqlite3_column_int64(select, 1) : 0;
    if (kind != kKindInt && kind != kKindFloat && kind != kKindString) {
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        row.fault = fmt::format("unknown kind {}", kindText ? kindText : "NULL");
        return row;
    }
    if (kind == kKindString) {
        if (valueType != SQLITE_TEXT) {
            row.fault = "kind string without a text value";
            return row;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        row.value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
        return row;
    }
    const sqlite3_int64 number = valueType == SQLITE_INTEGER ? sqlite3_column_int64(select, 2) : 0;
    if (kind == kKindInt) {
        // Without the range check the cast would wrap 2147483648 to -2147483648.
        if (valueType != SQLITE_INTEGER || number < INT32_MIN || number > INT32_MAX) {
            row.fault = "kind int without a 32-bit integer value";
            return row;
        }
        row.value = static_cast<std::int32_t>(number);
        return row;
    }
    if (valueType != SQLITE_INTEGER || number < 0 || number > UINT32_MAX) {
        row.fault = "kind float without a 32-bit pattern";
        return row;
    }
    row.value = floatFromBits(static_cast<std::uint32_t>(number));
    return row;
}

}  // namespace gb::store
