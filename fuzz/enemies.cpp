// Fuzz target: the enemy tables (content/robots/enemies.json).
#include "fuzz/FuzzSupport.h"
#include "game/enemies/EnemyTables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads one input as enemies.json into throwaway tables; the fault list starts empty on each run
// and is dropped unread.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::game::EnemyTables::load(gb::fuzz::asFile(data, size, "enemies.json"), faults);
    return 0;
}
