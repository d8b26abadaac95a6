#pragma once

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {

struct EnemySpawnHooks;
struct LevelLayoutData;

/// Adds a level layout's waves (when its data has any): the wave objects with their spawners and the
/// manager that releases them.
void buildLevelWaves(Scene& scene, GameObject& layout, const LevelLayoutData& level,
                     const EnemySpawnHooks& hooks);

}  // namespace gb::game
