// Fuzz target: the garage's screen layout (content/layout/garage.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "scenes/layout/GarageLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Gives one input to the garage layout loader as garage.json; the log is a local set to Off, so
// rejected input prints nothing through it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::scenes::loadGarageLayout(gb::fuzz::asFile(data, size, "garage.json"), log);
    return 0;
}
