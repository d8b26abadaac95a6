#pragma once

#include <glm/glm.hpp>

namespace gb {

/// How a surface looks. Colours are sRGB as a designer picks them; the renderer works in linear light.
struct Material {
    /// Paint colour; alpha below 1 draws the object transparent (after the opaque ones, no depth writes).
    glm::vec4 baseColour{0.8f, 0.8f, 0.8f, 1.0f};
    /// 0 for paint and plastic, 1 for bare metal.
    float metalness = 0.0f;
    /// 0 mirror-smooth … 1 chalk.
    float roughness = 0.5f;
    /// Glow colour (sRGB) and how strongly it glows; 0 turns it off. Above 1 it blooms toward white.
    glm::vec3 emissive{0.0f};
    float emissiveStrength = 0.0f;
    /// Edge length in metres of world-space floor tiles drawn as faint seams; 0 for a plain surface.
    float tileSize = 0.0f;
    /// How strongly the tiles stand out: 1 is a faint grid, 0 none, up to 4 a bold checkered deck.
    float tileContrast = 1.0f;
    bool castsShadow = true;

    static Material paint(glm::vec3 colour, float roughness = 0.45f) {
        Material m;
        m.baseColour = glm::vec4(colour, 1.0f);
        m.roughness = roughness;
        return m;
    }
    /// Bare metal; its colour is what it reflects, so steel wants about 0.6 grey and dark metals look black.
    static Material metal(glm::vec3 colour, float roughness = 0.35f) {
        Material m = paint(colour, roughness);
        m.metalness = 1.0f;
        return m;
    }
    static Material glow(glm::vec3 colour, float strength = 2.0f) {
        Material m = paint(colour * 0.3f, 0.4f);
        m.emissive = colour;
        m.emissiveStrength = strength;
        return m;
    }
};

}  // namespace gb
