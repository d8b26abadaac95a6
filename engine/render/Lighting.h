#pragma once

#include <glm/glm.hpp>

namespace gb {

/// The light of a scene for one frame: a sun with shadows, a sky/ground ambient, fog and the sky behind.
/// Colours are sRGB.
struct Lighting {
    /// Direction the sunlight travels (from the sun toward the ground); need not be normalised.
    glm::vec3 sunDirection{0.45f, -1.0f, 0.35f};
    glm::vec3 sunColour{1.0f, 0.96f, 0.9f};
    float sunIntensity = 2.6f;
    /// Ambient light from above and from below; surfaces blend between them by how they face.
    glm::vec3 skyAmbient{0.55f, 0.62f, 0.75f};
    glm::vec3 groundAmbient{0.32f, 0.29f, 0.27f};
    float ambientIntensity = 0.75f;
    /// Soft light from behind the silhouettes, which keeps dark robots readable on dark floors.
    float rimStrength = 0.25f;
    /// Sky at the zenith and at the horizon; the horizon colour is also the fog colour.
    glm::vec3 skyColour{0.36f, 0.52f, 0.74f};
    glm::vec3 horizonColour{0.72f, 0.78f, 0.84f};
    /// Distance where fog begins and where it hides everything; fogEnd ≤ fogStart turns fog off.
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    float exposure = 1.0f;
    /// How far from the camera shadows reach when no fixed shadow area is given.
    float shadowDistance = 45.0f;
    /// A fixed sphere that shadows cover (an arena, say), which keeps them perfectly still as the camera
    /// moves; a radius of 0 fits them to the camera's view instead.
    glm::vec3 shadowCentre{0.0f};
    float shadowRadius = 0.0f;
};

}  // namespace gb
