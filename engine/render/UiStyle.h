#pragma once

#include "engine/render/FontLibrary.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace gb {

/// How much of a shape is shown: Horizontal grows from the left, Vertical from the bottom, Radial clockwise
/// from twelve o'clock. The shape is cropped, not squeezed.
enum class FillMode : std::uint8_t { None, Horizontal, Vertical, Radial };

/// Procedural icons drawn by the interface shader. Battery uses the fill amount as its charge level instead
/// of cropping; the others crop like any shape.
enum class UiIcon : std::uint8_t { Circle, Star, Lock, Coin, Crystal, Battery, Heart, Check, Cross, Play };

/// A filled rectangle, rounded or not, with an optional border, vertical gradient, soft edge and fill.
/// Colours are sRGB with straight alpha.
struct BoxStyle {
    glm::vec4 colour{1.0f};
    /// Colour at the bottom edge for a vertical gradient; the top colour is `colour`.
    std::optional<glm::vec4> bottomColour;
    /// Corner radius (clamped to half the shorter side).
    float radius = 0.0f;
    /// Border drawn inside the edge.
    float borderWidth = 0.0f;
    glm::vec4 borderColour{0.0f, 0.0f, 0.0f, 1.0f};
    /// Blur of the edge, for drop shadows and glows; 0 is a crisp edge.
    float softness = 0.0f;
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;
};

enum class TextAlign : std::uint8_t { Left, Centre, Right };
/// Where the text block sits vertically in its box; Baseline puts the first baseline on the box's top.
enum class TextVAlign : std::uint8_t { Top, Middle, Bottom, Baseline };

/// How a text is drawn. `size` is the em size in canvas units.
struct TextStyle {
    float size = 32.0f;
    glm::vec4 colour{1.0f};
    FontWeight weight = FontWeight::Regular;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    /// Outline around the letters, in canvas units (up to about a sixth of the size).
    float outlineWidth = 0.0f;
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 0.85f};
    /// Wrap at the box's width (only for text drawn into a box).
    bool wrap = false;
    /// Multiplies the font's line height between lines.
    float lineSpacing = 1.0f;
};

}  // namespace gb
