#include "scenes/ArenaWeapons.h"

namespace gb::scenes {

void addArenaProps(Scene&, GameObject&, const PlayerRobotParts&, const FightHud&) {}

void addEnemyProps(Scene&, GameObject&, game::RobotBody&) {}

}  // namespace gb::scenes
