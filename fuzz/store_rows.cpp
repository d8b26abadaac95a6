// Fuzz target: the progress store's decoding of saved rows, whatever types a damaged or hand-edited file
// holds in its columns. The input is a list of cells, three to a row: a type byte (0 null, 1 integer,
// 2 real, 3 text, 4 blob) and its bytes (8 for numbers, a length byte and that many for text and blobs).
#include "engine/store/RowDecoding.h"

#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool empty() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::int64_t number() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        std::int64_t value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string bytes() {
        const std::size_t n = std::min<std::size_t>(byte(), size - std::min(at, size));
        std::string out(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return out;
    }
};

void bindCell(sqlite3_stmt* insert, int column, Input& in) {
    switch (in.byte() % 5) {
        case 0:
            sqlite3_bind_null(insert, column);
            break;
        case 1:
            sqlite3_bind_int64(insert, column, in.number());
            break;
        case 2: {
            const std::int64_t bits = in.number();
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            sqlite3_bind_double(insert, column, value);
            break;
        }
        case 3: {
            const std::string text = in.bytes();
            sqlite3_bind_text(insert, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const std::string blob = in.bytes();
            sqlite3_bind_blob(insert, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

sqlite3* database() {
    static sqlite3* db = [] {
        sqlite3* made = nullptr;
        sqlite3_open(":memory:", &made);
        // No types and no key: a file edited by hand may hold anything in any column.
        sqlite3_exec(made, "CREATE TABLE progress(key, kind, value)", nullptr, nullptr, nullptr);
        return made;
    }();
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxRows = 32;
    sqlite3* db = database();
    sqlite3_exec(db, "DELETE FROM progress", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO progress VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    Input in{data, size};
    for (int row = 0; row < kMaxRows && !in.empty(); ++row) {
        for (int column = 1; column <= 3; ++column) bindCell(insert, column, in);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);

    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM progress", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        const gb::store::DecodedRow row = gb::store::decodeRow(select);
        // A row is either a value or a reason, never both and never neither.
        if (row.value.has_value() == !row.fault.empty()) std::abort();
        // A float's bits come back exactly as stored.
        if (row.value)
            if (const float* f = std::get_if<float>(&*row.value))
                if (gb::store::floatFromBits(gb::store::floatBits(*f)) != *f && !std::isnan(*f)) std::abort();
    }
    sqlite3_finalize(select);
    return 0;
}
