// Fuzz target: robot model shapes (content/robots/heads.json … shoulder_weapons.json).
#include <filesystem>
#include "fuzz/FuzzSupport.h"
#include "game/robot/RobotModels.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the category file the rest is read as; the other categories are missing files.
    static const char* const kFiles[] = {"heads.json", "bodies.json",       "arms.json",
                                         "legs.json",  "hand_weapons.json", "shoulder_weapons.json"};
    if (size == 0) return 0;
    const std::filesystem::path dir = gb::fuzz::scratchDir() / "robots";
    std::filesystem::create_directories(dir);
    for (const char* file : kFiles) std::filesystem::remove(dir / file);
    gb::fuzz::asFile(data + 1, size - 1, std::string("robots/") + kFiles[data[0] % 6]);
    gb::game::RobotModelLibrary library;
    library.load(dir, nullptr);
    return 0;
}
