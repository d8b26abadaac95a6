#pragma once

#include "scenes/SceneContent.h"

namespace gb {
class Scene;
}

namespace gb::scenes {

/// Builds the garage: the workshop with the robot on its lift and the solid and transparent previews of
/// every model, the camera and its views, the menu, the wallet and fight energy, the eight catalog panels
/// (their cards and upgrade panels when first opened), the level map of 111 levels in five arena places with
/// their gates, and the result panels of the last fight.
void buildGarageScene(Scene& scene, const SceneContent& content);

/// Builds now the cards of every catalog the player has not opened yet (a catalog builds its own the first
/// time it opens), as the garage once built them all at its start: for tools and tests that read them.
void buildEveryCatalogCard(Scene& scene);

}  // namespace gb::scenes
