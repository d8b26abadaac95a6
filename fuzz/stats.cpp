// Fuzz target: the stat tables (content/robots/stats.json).
#include "fuzz/FuzzSupport.h"
#include "game/robot/StatTables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Loads one input as stats.json and returns 0 whether or not the loader reported faults, since
// damaged tables are expected.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::game::StatTables::load(gb::fuzz::asFile(data, size, "stats.json"), faults);
    return 0;
}
