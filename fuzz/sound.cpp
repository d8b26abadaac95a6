// Fuzz target: sound recipes (content/sounds/*.json).
#include "engine/audio/SoundRecipe.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::parseSoundRecipeText(std::string(gb::fuzz::asText(data, size)), "fuzz", "fuzz.json", faults);
    return 0;
}
