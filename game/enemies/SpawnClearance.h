#pragma once

#include <span>

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {

/// Where a robot brought into a running fight enters: at `proposed` when no robot (an enemy, a wreck or the
/// player's) stands within `clearance` of it on the floor, else at the point of `points` whose nearest robot
/// is farthest away. The robots counted include those made earlier in the same frame, so the robots of one
/// wave never appear inside each other.
GameObject& clearSpawnPoint(const Scene& scene, std::span<GameObject* const> points, GameObject& proposed,
                            float clearance);

/// The floor distance from `point` to the nearest robot of the scene (very large when there is none).
float distanceToNearestRobot(const Scene& scene, const GameObject& point);

}  // namespace gb::game
