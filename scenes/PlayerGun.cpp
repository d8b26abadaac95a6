#include "scenes/ArenaWeapons.h"

namespace gb::scenes {

void attachPlayerGun(Scene&, const PlayerRobotParts&, const FightHud&) {}

void addEnemyGun(Scene&, GameObject&, game::RobotBody&) {}

}  // namespace gb::scenes
