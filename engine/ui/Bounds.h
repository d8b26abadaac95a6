#pragma once

#include <glm/vec2.hpp>

namespace gb::ui {

/// An axis-aligned rectangle in interface units: origin at the bottom-left corner of the screen, y up.
struct Bounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    /// The point at `uv` across the rectangle (0,0 bottom left, 1,1 top right).
    glm::vec2 at(glm::vec2 uv) const { return min + (max - min) * uv; }
    /// Inside, edges included on the low side only, so two touching rectangles never both contain a point.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

/// Scale-then-move mapping of interface points, p -> p * scale + offset; interface tweens only scale and
/// move.
struct Xform {
    float scale = 1.0f;
    glm::vec2 offset{0.0f};

    glm::vec2 apply(glm::vec2 p) const { return p * scale + offset; }
    Bounds apply(const Bounds& b) const { return {apply(b.min), apply(b.max)}; }
    /// This mapping after `inner`: (this ∘ inner)(p) = this(inner(p)).
    Xform after(const Xform& inner) const { return {scale * inner.scale, inner.offset * scale + offset}; }
};

}  // namespace gb::ui
