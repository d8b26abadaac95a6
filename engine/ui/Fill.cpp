/*
 * Decides whether a point of a shape is visible at a given fill amount, with the radial case
 * resting on the clockwise angle from turnOf().
 */
#include "engine/ui/Fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gb::ui {

float Fill::turnOf(glm::vec2 uv, glm::vec2 size) {
    const glm::vec2 d = (uv - glm::vec2(0.5f)) * size;
    // atan2(x, y) is 0 straight up and grows clockwise (towards +x).
    float a = std::atan2(d.x, d.y) / (2.0f * std::numbers::pi_v<float>);
    // The left half comes out of atan2 negative: the middle of the left edge gives -0.25, which
    // becomes 0.75.
    if (a < 0.0f) a += 1.0f;
    return a;
}

bool Fill::covers(FillMode mode, float amount, glm::vec2 uv, glm::vec2 size) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    switch (mode) {
        case FillMode::None:
            return true;
        case FillMode::Horizontal:
            return uv.x <= amount;
        case FillMode::Vertical:
            return uv.y <= amount;
        case FillMode::Radial:
            // Points straight up have turn 0, so without the amount > 0 test they would show in an
            // empty fill.
            return amount >= 1.0f || (amount > 0.0f && turnOf(uv, size) <= amount);
    }
    return true;
}

}  // namespace gb::ui
