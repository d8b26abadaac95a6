// Fuzz target: the motor hum's tuning (content/control/motor_hum.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/control/MotorHum.h"

#include <cstddef>
#include <cstdint>

// Sends one input through the motor hum loader as motor_hum.json, with a silent log and no check
// on the result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::game::loadMotorHumTuning(gb::fuzz::asFile(data, size, "motor_hum.json"), log);
    return 0;
}
