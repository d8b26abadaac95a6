#pragma once

#include "scenes/arena/ArenaSet.h"

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::scenes {

/// What buildArenaScenery made, for the fight's build and for tests.
struct BuiltArenaSet {
    GameObject* lighting = nullptr;
    /// The one object that carries every prop of the set, one shape each.
    GameObject* decor = nullptr;
    /// Wall colliders the set adds to the square ones every arena has (none for a square of 16 m).
    int extraWallColliders = 0;
};

/// Builds an arena's set from its data: the scene's light, sky and fog, the floor and the ground, the walls
/// round the play area (static colliders where they stand inside the outer square every arena's fight
/// walls in), and the props, which are drawn only: they never move, collide or update.
BuiltArenaSet buildArenaScenery(Scene& scene, GameObject& parent, const ArenaSet& set);

}  // namespace gb::scenes
