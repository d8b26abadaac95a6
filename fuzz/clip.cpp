// Fuzz target: animation clips (content/animation/**/*.clip.json).
#include "engine/animation/ClipLoader.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Parses the input in memory as a clip, with no scratch file; the collected errors are dropped
// because malformed input is an expected outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> errors;
    gb::ClipLoader::parse(gb::fuzz::asText(data, size), "fuzz.clip.json", "fuzz", errors);
    return 0;
}
