#pragma once

#include "engine/render/Renderer.h"

namespace gb::test {

/// A small arena with two robots and a row of interface elements: a whole frame of what the game draws, for
/// the tests that check a renderer's pictures. `time` in seconds moves the camera and the robots a little.
void drawShowcase(Renderer& renderer, float time);

/// The pixel rectangle where drawShowcase puts its pure red marker square (for placement checks).
UiRect showcaseMarker(glm::vec2 pixelSize);

}  // namespace gb::test
