// Fuzz target: the shield (content/weapons/shield.json).
#include "fuzz/FuzzSupport.h"
#include "game/weapons/ShieldSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads one input as shield.json; the settings are discarded and the faults go into a list local
// to the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::game::ShieldSettings::load(gb::fuzz::asFile(data, size, "shield.json"), faults);
    return 0;
}
