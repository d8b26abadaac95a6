#include "scenes/ArenaWeapons.h"

namespace gb::scenes {

void attachPlayerPlasma(Scene&, const PlayerRobotParts&, const FightHud&) {}

void addEnemyTargetMark(Scene&, GameObject&, game::RobotBody&) {}

}  // namespace gb::scenes
