#pragma once

#include <glm/vec3.hpp>

namespace gb {
class Scene;
}

namespace gb::game {
struct EnemySpawnData;
struct LevelLayoutData;
}  // namespace gb::game

namespace gb::scenes {

struct FightHud;

/// The boss of a level layout (the first robot marked as one), or null.
const game::EnemySpawnData* levelBoss(const game::LevelLayoutData& level);

/// Stages a boss's entrance in an arena scene: a door or a gate at the boss point facing `playerSpawn`, its
/// sound source, the name over the picture and the BossEntrance that runs it; the fight HUD's boss bar
/// takes the boss's name. Made last, like the arena entry, so its camera runs after the fight camera's.
void addBossEntrance(Scene& scene, const FightHud& hud, const game::LevelLayoutData& level,
                     glm::vec3 playerSpawn);

}  // namespace gb::scenes
