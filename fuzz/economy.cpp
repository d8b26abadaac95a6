// Fuzz target: prices, upgrade rows and arena requirements (content/economy/economy.json).
#include "game/garage/Economy.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::game::Economy::load(gb::fuzz::asFile(data, size, "economy.json"), faults);
    return 0;
}
