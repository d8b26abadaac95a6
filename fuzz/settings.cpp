// Fuzz target: the player's settings.json.
#include "engine/core/Log.h"
#include "engine/platform/UserSettings.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Loads one input as settings.json into a new UserSettings, so values read from an earlier input
// cannot carry over into this run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::UserSettings settings;
    settings.load(gb::fuzz::asFile(data, size, "settings.json"), log);
    return 0;
}
