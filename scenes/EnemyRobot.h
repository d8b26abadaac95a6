#pragma once

#include "game/levels/LevelLayoutBuilder.h"

namespace gb {
class GameObject;
class Scene;
namespace game {
class RobotBody;
}
}  // namespace gb

namespace gb::scenes {

/// How far an enemy's reach figures are scaled to our robots' size (their arms are about a third of what
/// the figures assume), and the same for what they chase.
inline constexpr float kEnemyReachScale = 0.3f;

/// The enemy robot template of an arena — the player's physical build with every enemy component, hidden —
/// and the hooks that let the level's spawners write a loadout into it and spawn copies that chase `player`.
game::EnemySpawnHooks buildEnemyTemplate(Scene& scene, GameObject& arenaRoot, game::RobotBody& player);

}  // namespace gb::scenes
