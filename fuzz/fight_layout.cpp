// Fuzz target: the fight screen's layout (content/layout/fight.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "scenes/layout/FightLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Loads one input as fight.json with the log off and drops the layout, so a run shows crashes
// rather than wrong values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::scenes::loadFightLayout(gb::fuzz::asFile(data, size, "fight.json"), log);
    return 0;
}
