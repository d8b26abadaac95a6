#pragma once

#include "game/enemies/EnemySpawner.h"
#include "game/levels/ArenaLevelData.h"

#include <string>

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {

/// What every spawner of an arena is given: the enemy robot template and the steps that finish a spawn
/// (see EnemySpawner). With no template and no spawn step the spawners decide their loadouts and
/// spawn nothing.
struct EnemySpawnHooks {
    GameObject* enemyTemplate = nullptr;
    EnemySpawner::TemplateWriter writeTemplate;
    EnemySpawner::SpawnStep spawn;
};

class SpawnPointPicker;

/// One robot's spawner as a child `name` of `parent`, set up from the level data and taking its point from
/// `placement` (the robots of the layout and of its waves alike).
EnemySpawner& addEnemySpawner(Scene& scene, GameObject& parent, std::string name, const EnemySpawnData& d,
                              SpawnPointPicker& placement, const EnemySpawnHooks& hooks);

/// Fills a level's layout object: the spawn points ("SpawnPoint1" …, "BossPoint") with their
/// SpawnPointPicker, the wreck limiter, and one EnemySpawner ("Enemy1" …) per robot.
/// The layout stays as it is (inactive until the arena shows it).
void buildLevelLayout(Scene& scene, GameObject& layout, const LevelLayoutData& level,
                      const EnemySpawnHooks& hooks);

/// Fills the arena's layout objects (the children of "LevelLayouts", in level order) from the arena's
/// level data; levels without data keep an empty layout.
void buildArenaLayouts(Scene& scene, int arena, const EnemySpawnHooks& hooks = {});

}  // namespace gb::game
