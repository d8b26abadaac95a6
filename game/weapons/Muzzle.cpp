#include "game/weapons/Muzzle.h"

#include "game/robot/RobotModels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gb::game {
namespace {

/// The outer size of a shape before its rotation.
glm::vec3 extentOf(const RobotShape& s) {
    switch (s.shape.kind) {
        case ShapeDesc::Kind::RoundedBox:
            return s.shape.size * s.scale;
        case ShapeDesc::Kind::Capsule:
            return glm::vec3(2 * s.shape.size.x, s.shape.size.y, 2 * s.shape.size.x) * s.scale;
        default:
            return s.scale;
    }
}

/// The lowest y of a shape's box, turned as the shape is.
float lowestOf(const RobotShape& s) {
    const glm::vec3 half = extentOf(s) * 0.5f;
    float low = std::numeric_limits<float>::max();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 c{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                          corner & 4 ? half.z : -half.z};
        low = std::min(low, (s.position + s.rotation * c).y);
    }
    return low;
}

}  // namespace

glm::vec3 muzzlePoint(const std::vector<RobotShape>& shapes) {
    if (shapes.empty()) return glm::vec3(0);
    float low = std::numeric_limits<float>::max();
    for (const RobotShape& s : shapes) low = std::min(low, lowestOf(s));
    // Barrels that end within a centimetre of the lowest point share the muzzle.
    glm::vec2 across{0};
    int count = 0;
    for (const RobotShape& s : shapes)
        if (lowestOf(s) < low + 0.01f) {
            across += glm::vec2(s.position.x, s.position.z);
            ++count;
        }
    across /= static_cast<float>(count);
    return {across.x, low, across.y};
}

glm::quat muzzleRotation() {
    return glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
}

}  // namespace gb::game
