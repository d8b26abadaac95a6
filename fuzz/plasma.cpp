// Fuzz target: the shoulder weapon (content/weapons/plasma.json).
#include "fuzz/FuzzSupport.h"
#include "game/weapons/PlasmaSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads one input as plasma.json into settings that are thrown away, with a new fault list for
// each run to fill.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::game::PlasmaSettings::read(gb::fuzz::asFile(data, size, "plasma.json"), faults);
    return 0;
}
