// Fuzz target: the robot's physical build (content/robots/build.json).
#include "fuzz/FuzzSupport.h"
#include "game/robot/RobotBuild.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Loads one input as build.json and ignores both the build and its faults, so bad content alone
// does not end the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> faults;
    gb::game::RobotBuild::load(gb::fuzz::asFile(data, size, "build.json"), faults);
    return 0;
}
