#pragma once

#include "game/levels/PropData.h"
#include "game/levels/WaveData.h"

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gb {
class ContentReader;
class Log;
}  // namespace gb

namespace gb::game {

struct EnemyTables;

/// How an enemy robot fights.
enum class EnemyArmament { Hand, Club, Gun };

/// One enemy robot of a level layout, as the level data file gives it (the fields of its spawner).
struct EnemySpawnData {
    bool isRandom = false;
    bool isBoss = false;
    bool isFromWave = false;
    /// A boss's entrance before the fight, "door" or "gate" ("door" for a boss in the middle of an arena,
    /// "gate" on the arena's last level unless the level says otherwise); empty for other robots.
    std::string entrance;
    /// A boss's name on its health bar; empty for the boss look's default name.
    std::string bossName;
    EnemyArmament armament = EnemyArmament::Hand;
    // A fixed loadout.
    int bodyNum = 1, headNum = 1, pelvisNum = 1, handsNum = 1, weaponsNum = 0;
    int hp = 30;
    int coinReward = 10;
    float distanceToPunch = 5;
    float runMaxSpeedAnimator = 2;
    float punchMaxSpeedAnimator = 1;
    float legsMaxSpeedAcceleration = 50;
    float maxDragValue = 5;
    // The bounds of a random loadout (exclusive).
    int maxBodyPartCount = 2, maxClubCount = 2, maxWeaponCount = 9;
};

/// The layout of one level: its spawn points, its boss point, its wreck limit and its robots.
struct LevelLayoutData {
    int level = 0;
    int maxWrecks = 4;
    std::vector<glm::vec3> spawnPoints;
    std::optional<glm::vec3> bossPoint;
    std::vector<EnemySpawnData> enemies;
    LevelWaveData waves;
    LevelPropData props;
};

/// The level layouts of one arena. A level whose data is wrong is left out (the arena then shows no
/// layout for it) and its message, naming the file, level and field, is in `errors`.
struct ArenaLevelData {
    int arena = 0;
    std::vector<LevelLayoutData> levels;
    std::vector<std::string> errors;

    /// The layout of a level, or null.
    const LevelLayoutData* find(int level) const;
};

/// Half the edge of the arena floor (m): spawn points lie within ±kArenaHalfSize on x and z.
inline constexpr float kArenaHalfSize = 16.0f;

/// Reads and checks one robot of a level (an entry of "enemies" or of a wave); faults name its fields.
EnemySpawnData readEnemySpawn(const ContentReader& entry, const EnemyTables& tables);

/// Reads and checks the level layouts of arena `arena` from parsed JSON; `fileLabel` names the file in
/// the messages. A robot's unset numbers come from `tables`.
ArenaLevelData parseArenaLevels(const nlohmann::json& root, const std::string& fileLabel, int arena,
                                const EnemyTables& tables);
/// Reads a level file; a missing or broken file gives no levels and one message. Every message is also
/// logged as an error.
ArenaLevelData loadArenaLevels(const std::filesystem::path& file, int arena, const EnemyTables& tables,
                               Log& log);
/// The level file of an arena in the content folder: levels/arena<N>.json.
std::filesystem::path arenaLevelFile(int arena);

}  // namespace gb::game
