#include "game/levels/WaveData.h"

#include "engine/core/ContentFile.h"

namespace gb::game {

void readLevelWaves(const ContentReader&, const EnemyTables&, LevelWaveData&) {}

}  // namespace gb::game
