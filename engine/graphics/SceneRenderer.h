#pragma once

#include <functional>

namespace gb {

class Renderer;
class Scene;
class UiCanvas;

/// Draws a scene: every active, enabled ShapeRenderer seen from the scene's camera under its lighting, then
/// whatever `drawInterface` puts on the canvas. A scene without a camera is drawn from a default view.
void renderScene(Scene& scene, Renderer& renderer, const std::function<void(UiCanvas&)>& drawInterface = {});

}  // namespace gb
