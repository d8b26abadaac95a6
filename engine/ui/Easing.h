#pragma once

#include <cstdint>

namespace gb::ui {

/// Shapes of a tween segment, from t = 0 to 1.
enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

/// The eased share of a segment at `t` (clamped to 0 … 1). OutBack overshoots a little before settling.
float ease(Ease shape, float t);

}  // namespace gb::ui
