// Fuzz target: the damage tables (content/robots/damage.json).
#include "fuzz/FuzzSupport.h"
#include "game/combat/DamageTables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Goes through a scratch file because the damage table loader is given a path; reported faults are
// discarded and do not fail the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::game::DamageTables::load(gb::fuzz::asFile(data, size, "damage.json"), faults);
    return 0;
}
