#pragma once

#include <glm/glm.hpp>

#include <algorithm>

namespace gb {

/// An axis-aligned rectangle of the interface, origin top left, y growing down.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool empty() const { return width <= 0.0f || height <= 0.0f; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    /// The rectangle grown by `d` on every side (shrunk for negative `d`).
    UiRect expanded(float d) const { return {x - d, y - d, width + 2.0f * d, height + 2.0f * d}; }
    /// The overlap of two rectangles (empty when they do not meet).
    UiRect intersect(const UiRect& o) const {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(r - l, 0.0f), std::max(b - t, 0.0f)};
    }
    static UiRect centred(glm::vec2 centre, glm::vec2 size) {
        return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    }
};

}  // namespace gb
