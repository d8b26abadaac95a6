// Fuzz target: the desktop's key hints and controls table (content/layout/key_hints.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "scenes/fight/KeyHints.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::scenes::loadKeyHints(gb::fuzz::asFile(data, size, "key_hints.json"), log);
    return 0;
}
