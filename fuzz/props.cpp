// Fuzz target: prop tuning (content/props/props.json).
#include "engine/core/ContentFile.h"
#include "fuzz/FuzzSupport.h"
#include "scenes/props/PropTuning.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Parses the input as text labelled props.json instead of going through asFile, then passes that
// reader to PropTuning::read and discards the faults.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::scenes::PropTuning::read(gb::ContentReader::parse(gb::fuzz::asText(data, size), "props.json"),
                                 faults);
    return 0;
}
