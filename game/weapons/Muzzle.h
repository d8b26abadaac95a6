#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace gb::game {

struct RobotShape;

/// Where a gun's barrel ends, in its hand's frame: guns extend the fist along −Y, so the muzzle is the
/// lowest point of the model's shapes, centred between the barrels that reach it (a twin barrel fires from
/// between its two). The origin for a model without shapes.
glm::vec3 muzzlePoint(const std::vector<RobotShape>& shapes);

/// The muzzle's turn in its hand's frame: a bullet's forward (+Z) along the barrel (−Y).
glm::quat muzzleRotation();

}  // namespace gb::game
