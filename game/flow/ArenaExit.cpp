/*
 * Requests the scene, then puts the engine-held fight totals, time scale and shoulder-weapon flag
 * back to their resting values.
 */
#include "game/flow/ArenaExit.h"

#include "engine/core/Engine.h"
#include "game/flow/ProgramWideValues.h"

namespace gb::game {

void leaveArena(Engine& engine, int buildIndex) {
    engine.loadScene(buildIndex);
    engine.values().get<FightTotals>() = FightTotals{};
    engine.time().resetScale();
    engine.values().get<ShoulderWeaponFlags>().isShoulderWeapon = false;
}

}  // namespace gb::game
