#pragma once

#include <vector>

namespace gb {
class ContentReader;
}

namespace gb::game {

struct EnemySpawnData;
struct EnemyTables;

/// The timed waves of a level layout, as the level data file gives them under "waves":
///
///     "waves": {"timeToNewWave": 22, "warningSeconds": 6, "list": [[robot, ...], [robot, ...]]}
///
/// Each wave is a list of robots written like those of "enemies"; every one of them is a wave robot. None by
/// default.
struct LevelWaveData {
    /// Seconds from the fight's start to the first wave, and between two waves.
    float timeToNewWave = 60;
    /// The timer's warning starts when this many whole seconds are left.
    int warningSeconds = 6;
    /// The robots of each wave, in release order.
    std::vector<std::vector<EnemySpawnData>> waves;

    bool present() const { return !waves.empty(); }
    /// Robots of all waves together.
    int robotCount() const;
};

/// Reads the level's "waves" (when present) into `out`; faults name the field. A level whose waves could
/// leave the fight unwinnable or put two new robots in one place is faulted: an empty wave list or wave, a
/// wave of more robots than the level has points to put them, a boss without the boss point, and a robot
/// of "enemies" marked as a wave robot (nobody would count it).
void readLevelWaves(const ContentReader& level, const EnemyTables& tables, LevelWaveData& out);

}  // namespace gb::game
