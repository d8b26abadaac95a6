// Fuzz target: gun tuning (content/weapons/guns.json).
#include "fuzz/FuzzSupport.h"
#include "game/weapons/GunTuning.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads one input as guns.json; the collected faults are discarded, because malformed tuning is an
// expected outcome here, not a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::game::GunTuning::load(gb::fuzz::asFile(data, size, "guns.json"), faults);
    return 0;
}
