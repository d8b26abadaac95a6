#pragma once

#include "scenes/SceneContent.h"

namespace gb {
class Scene;
}

namespace gb::scenes {

/// Builds the garage: the workshop with the robot on its lift and the solid and transparent previews of
/// every model, the camera and its views, the menu, the wallet and fight energy, the eight catalog panels
/// with their cards and upgrade panels, the level map of 111 levels in five arena places with their gates,
/// and the result panels of the last fight.
void buildGarageScene(Scene& scene, const SceneContent& content);

}  // namespace gb::scenes
