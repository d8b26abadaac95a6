#include "scenes/ArenaWeapons.h"

namespace gb::scenes {

void attachPlayerShield(Scene&, const PlayerRobotParts&, const FightHud&) {}

}  // namespace gb::scenes
