// Fuzz target: the scenes file (content/scenes.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "scenes/SceneContent.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Loads one input as scenes.json with logging off; the scene content is dropped at once and 0 is
// returned whatever it held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::scenes::loadSceneContent(gb::fuzz::asFile(data, size, "scenes.json"), log);
    return 0;
}
