// Fuzz target: the player's drive tuning (content/control/drive.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/control/DriveTuning.h"

#include <cstddef>
#include <cstdint>

// Passes one raw input to the drive tuning loader under the name drive.json, with logging off and
// the result ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::game::loadDriveTuning(gb::fuzz::asFile(data, size, "drive.json"), log);
    return 0;
}
