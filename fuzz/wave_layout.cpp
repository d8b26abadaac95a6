// Fuzz target: the wave display's layout (content/layout/waves.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/levels/WaveDisplay.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Loads one input as waves.json for the wave display, with the log off and the returned layout
// dropped without a check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::game::loadWaveDisplayLayout(gb::fuzz::asFile(data, size, "waves.json"), log);
    return 0;
}
