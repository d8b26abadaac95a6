#pragma once

#include "engine/render/UiStyle.h"

#include <glm/vec2.hpp>

namespace gb::ui {

/// The rule for which part of a shape a fill amount shows, written once so the interface and the pixels
/// agree: the renderer's shader crops by the same rule.
class Fill {
public:
    /// Whether the point at `uv` across the shape's rectangle (0,0 bottom left, 1,1 top right) is shown.
    /// Horizontal: u ≤ amount (from the left). Vertical: v ≤ amount (from the bottom). Radial: the point's
    /// angle from twelve o'clock, clockwise about the centre, is within amount × 360°; angles are measured on
    /// the shape as drawn, so `size` (its width and height, any unit) matters for a shape that is not square.
    static bool covers(FillMode mode, float amount, glm::vec2 uv, glm::vec2 size = glm::vec2(1.0f));
    /// The clockwise angle from twelve o'clock of `uv` about the centre of a shape of `size`, as a share of a
    /// full turn (0 … 1).
    static float turnOf(glm::vec2 uv, glm::vec2 size = glm::vec2(1.0f));
};

}  // namespace gb::ui
