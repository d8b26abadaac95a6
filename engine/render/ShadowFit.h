#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"

#include <glm/glm.hpp>

namespace gb {

/// The sun's view of the part of the world that receives shadows this frame.
struct ShadowFit {
    glm::mat4 viewProjection{1.0f};
    /// World size of one shadow-map texel, for the normal-offset bias.
    float texelWorldSize = 0.0f;
};

/// Fits the shadow map around the lighting's fixed shadow sphere, or around the first shadowDistance metres
/// of the camera's view. The fit moves only in whole texels and its size changes only in coarse steps, so
/// shadow edges stay still instead of crawling while the camera moves.
ShadowFit fitShadow(const Camera& camera, float aspect, const Lighting& lighting, int mapSize);

}  // namespace gb
