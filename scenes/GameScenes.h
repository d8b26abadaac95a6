#pragma once

#include "scenes/SceneContent.h"

namespace gb {
class Engine;
class Scene;
}  // namespace gb

namespace gb::scenes {

struct FightHud;

/// Registers the seven scenes by build index: 0 intro, 1 garage, 2 … 6 arenas 1 … 5.
void registerGameScenes(Engine& engine, const SceneContent& content);

void buildIntro(Scene& scene, const SceneContent& content);
void buildGarage(Scene& scene, const SceneContent& content);
void buildArena(Scene& scene, const ArenaSetup& arena);
/// The arena's opening: the level number over a camera swing onto the player, then the fight begins.
void addArenaEntry(Scene& scene, const FightHud& hud);

}  // namespace gb::scenes
