#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace gb::scenes {

/// Where robots fight in an arena: flat floor at height 0 inside an outline of walls, with the spawn points
/// that levels of the arena place their robots on. The outline is the inner face of the walls.
struct PlayArea {
    enum class Shape { Rectangle, Polygon };
    /// The outer bound every arena's floor and fallback walls are built to: no play area reaches beyond it.
    static constexpr float kMaxReach = 16.0f;
    /// How far a spawn point keeps from the walls.
    static constexpr float kSpawnMargin = 1.5f;
    /// How far the spawn ring keeps from the player's start.
    static constexpr float kSpawnClearance = 3.0f;

    Shape shape = Shape::Rectangle;
    glm::vec2 centre{0.0f};
    /// Rectangle: half its size along x and z.
    glm::vec2 halfExtents{16.0f, 16.0f};
    /// Polygon: the distance from the centre to the middle of each wall, the number of walls (many make
    /// a round yard) and the heading of the first wall's middle, in degrees from +z toward +x.
    float radius = 15.0f;
    int sides = 16;
    float turnDegrees = 0.0f;
    /// Where the player's robot starts, and where the level's boss enters.
    glm::vec3 playerSpawn{0.0f, 0.0f, -5.0f};
    glm::vec3 bossPoint{0.0f, 0.0f, 8.0f};
    /// The spawn ring: `spawnCount` points evenly round an ellipse of these radii along x and z.
    glm::vec2 spawnRadii{9.0f, 9.0f};
    int spawnCount = 8;

    /// The outline's corners in order round the centre.
    std::vector<glm::vec2> outline() const;
    /// Distance from `p` (x, z) to the nearest wall: positive inside, negative outside.
    float insideDistance(glm::vec2 p) const;
    /// Whether `p` stands on the floor (height 0 up to a robot's step) at least `margin` from every wall.
    bool contains(glm::vec3 p, float margin = 0.0f) const;
    /// The spawn ring's points on the floor, the first straight ahead of the player (+z).
    std::vector<glm::vec3> spawnPoints() const;
    /// The largest |x| or |z| of a corner of the outline: a play area must keep within kMaxReach of it.
    float extent() const;
};

}  // namespace gb::scenes
