// Fuzz target: the fight camera's view with a gun in hand (content/control/camera.json).
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/control/FightCamera.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gb::Log log(gb::LogLevel::Off);
    gb::game::WeaponView::load(gb::fuzz::asFile(data, size, "camera.json"), log);
    return 0;
}
