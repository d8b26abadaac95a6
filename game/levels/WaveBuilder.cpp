#include "game/levels/WaveBuilder.h"

#include "game/levels/LevelLayoutBuilder.h"

namespace gb::game {

void buildLevelWaves(Scene&, GameObject&, const LevelLayoutData&, const EnemySpawnHooks&) {}

}  // namespace gb::game
