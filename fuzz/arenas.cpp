// Fuzz target: an arena's set (content/arenas/arenaN.json).
#include "engine/core/ContentFile.h"
#include "fuzz/FuzzSupport.h"
#include "scenes/arena/ArenaSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Saves the input as a scratch file, loads it through the content reader and parses the arena set,
// discarding faults so that rejected input counts as normal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::scenes::ArenaSet::read(gb::ContentReader::load(gb::fuzz::asFile(data, size, "arena1.json")), faults);
    return 0;
}
