/*
 * Turns a rectangular or polygonal play area into wall corners, distances to the walls and a ring
 * of spawn points. The outline and the distance test derive the polygon from the same radius, side
 * count and turn, so a change to one must be matched in the other. All results are computed afresh
 * from the fields, nothing is cached.
 */
#include "scenes/arena/PlayArea.h"

#include <algorithm>
#include <cmath>

namespace gb::scenes {
namespace {

constexpr float kPi = 3.14159265f;

// Zero points along +z and a quarter turn along +x, hence sine in x and cosine in z.
glm::vec2 heading(float radians) {
    return {std::sin(radians), std::cos(radians)};
}

}  // namespace

std::vector<glm::vec2> PlayArea::outline() const {
    std::vector<glm::vec2> corners;
    if (shape == Shape::Rectangle) {
        const glm::vec2 h = halfExtents;
        for (const glm::vec2 c :
             {glm::vec2(h.x, h.y), glm::vec2(h.x, -h.y), glm::vec2(-h.x, -h.y), glm::vec2(-h.x, h.y)})
            corners.push_back(centre + c);
        return corners;
    }
    const int n = std::max(sides, 3);
    const float step = 2.0f * kPi / static_cast<float>(n);
    // The radius reaches a wall's middle, so corners lie further out: 4 sides at radius 10 put
    // them at about 14.14.
    const float toCorner = radius / std::cos(step * 0.5f);
    const float first = turnDegrees * kPi / 180.0f + step * 0.5f;
    for (int k = 0; k < n; ++k) corners.push_back(centre + heading(first + step * k) * toCorner);
    return corners;
}

float PlayArea::insideDistance(glm::vec2 p) const {
    const glm::vec2 d = p - centre;
    if (shape == Shape::Rectangle)
        return std::min(halfExtents.x - std::abs(d.x), halfExtents.y - std::abs(d.y));
    const int n = std::max(sides, 3);
    const float step = 2.0f * kPi / static_cast<float>(n);
    const float first = turnDegrees * kPi / 180.0f;
    float nearest = radius;
    // The dot product is how far the point lies toward this wall, so the smallest remainder
    // belongs to the nearest one.
    for (int k = 0; k < n; ++k) nearest = std::min(nearest, radius - glm::dot(d, heading(first + step * k)));
    return nearest;
}

bool PlayArea::contains(glm::vec3 p, float margin) const {
    // A spawn point may sit a little above the floor; the robot drops onto it.
    if (p.y < -0.01f || p.y > 1.0f) return false;
    return insideDistance({p.x, p.z}) >= margin;
}

std::vector<glm::vec3> PlayArea::spawnPoints() const {
    std::vector<glm::vec3> points;
    const int n = std::max(spawnCount, 0);
    for (int k = 0; k < n; ++k) {
        const glm::vec2 dir = heading(2.0f * kPi * static_cast<float>(k) / static_cast<float>(n));
        points.emplace_back(centre.x + dir.x * spawnRadii.x, 0.0f, centre.y + dir.y * spawnRadii.y);
    }
    return points;
}

float PlayArea::extent() const {
    float far = 0.0f;
    // Measured from the arena's origin, so an off-centre area has a larger extent.
    for (const glm::vec2 c : outline()) far = std::max({far, std::abs(c.x), std::abs(c.y)});
    return far;
}

}  // namespace gb::scenes
