#pragma once

#include <vector>

namespace gb {
class ContentReader;
}

namespace gb::game {

struct EnemySpawnData;
struct EnemyTables;

/// The timed waves of a level layout, as the level data file gives them under "waves"; none by default.
struct LevelWaveData {
    bool present() const { return false; }
};

/// Reads the level's "waves" (when present) into `out`; faults name the field.
void readLevelWaves(const ContentReader& level, const EnemyTables& tables, LevelWaveData& out);

}  // namespace gb::game
