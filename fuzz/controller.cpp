// Fuzz target: animator controllers (content/animation/**/*.controller.json).
#include "engine/animation/ControllerLoader.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Feeds the input straight from memory to the controller parser and ignores the errors it gathers,
// so a rejected controller still ends the run normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> errors;
    gb::ControllerLoader::parse(gb::fuzz::asText(data, size), "fuzz.controller.json", "fuzz", errors);
    return 0;
}
