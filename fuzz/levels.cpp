// Fuzz target: level layouts with their waves and props (content/levels/arena*.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/enemies/EnemyTables.h"
#include "game/levels/ArenaLevelData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Loads one input as arena1.json against the fallback enemy tables, which are static and const so
// that they are built on the first call and shared unchanged by later runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const gb::game::EnemyTables tables = gb::game::EnemyTables::fallback();
    gb::Log log(gb::LogLevel::Off);
    gb::game::loadArenaLevels(gb::fuzz::asFile(data, size, "arena1.json"), 1, tables, log);
    return 0;
}
