#include "game/enemies/SpawnClearance.h"

#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "game/combat/CollisionTags.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace gb::game {

namespace {

float floorDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

float distanceToNearestRobot(const Scene& scene, const GameObject& point) {
    const glm::vec3 at = point.transform().position();
    float nearest = std::numeric_limits<float>::max();
    // Every physical piece of a robot carries its side's tag, so a wreck's scattered pieces count where they
    // lie. A robot's root carries the tag too but stays where the robot was made: only bodies count.
    for (const GameObject* object : scene.objects()) {
        if (object->destroyRequested() || !object->activeInHierarchy()) continue;
        if (!object->compareTag(tags::kPlayer) && !object->compareTag(tags::kEnemy)) continue;
        if (!object->getComponent<Body>()) continue;
        nearest = std::min(nearest, floorDistance(at, object->transform().position()));
    }
    return nearest;
}

GameObject& clearSpawnPoint(const Scene& scene, std::span<GameObject* const> points, GameObject& proposed,
                            float clearance) {
    if (distanceToNearestRobot(scene, proposed) >= clearance) return proposed;
    GameObject* best = &proposed;
    float bestDistance = distanceToNearestRobot(scene, proposed);
    for (GameObject* point : points) {
        if (!point || point == &proposed) continue;
        const float d = distanceToNearestRobot(scene, *point);
        if (d > bestDistance) {
            best = point;
            bestDistance = d;
        }
    }
    return *best;
}

}  // namespace gb::game
