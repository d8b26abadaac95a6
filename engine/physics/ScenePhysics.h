#pragma once

#include "engine/core/Contact.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

#include <unordered_map>
#include <vector>

namespace gb {

class ConfigurableJoint;
class Body;
class Scene;

/// A scene's physics: one PhysicsWorld stepped by the frame loop. Each step it moves bodies whose objects
/// were moved by game code, steps the world, writes the bodies' poses back to their objects, and hands
/// every contact and trigger event to both objects through the scene's dispatch. Each side's Collision names
/// the other object and its tag, and carries the impact speed, the contact point and a normal pointing from
/// the other object toward the receiving one.
class ScenePhysics : public IPhysicsWorld {
public:
    explicit ScenePhysics(Scene& scene, const WorldSettings& settings = {});
    ~ScenePhysics() override;

    /// The scene's ScenePhysics, installed on first use; null when the scene runs another physics world.
    static ScenePhysics* of(Scene& scene);

    void step(float dt) override;

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }
    Scene& scene() const { return *scene_; }

    /// The Body components whose colliders touch or overlap the sphere.
    std::vector<Body*> overlapSphere(glm::vec3 center, float radius, bool includeTriggers = true) const;
    /// A blast at `center`: every moving (not static, not kinematic) body whose colliders overlap the
    /// sphere, triggers left out, gets an explosion force of `force` falling off with its distance (see
    /// PhysicsWorld::addExplosionForce). With `within`, only bodies on that object or under it are
    /// pushed, so a blast can scatter one robot's pieces and leave everything else where it is. Returns
    /// the bodies it reached (one whose centre of mass lies beyond the radius gets nothing).
    std::vector<Body*> explode(glm::vec3 center, float force, float radius, float upwardsModifier = 0,
                               ForceMode mode = ForceMode::Impulse, const GameObject* within = nullptr);
    /// Makes two bodies pass through each other (or collide again).
    void ignoreCollision(const Body& a, const Body& b, bool ignore = true);
    /// A fresh number for Body::collisionGroup, for one ragdoll's pieces.
    std::uint32_t newCollisionGroup() { return nextGroup_++; }

    // --- used by the components ---
    void add(Body& body);
    void remove(Body& body);
    void add(ConfigurableJoint& joint);
    void remove(ConfigurableJoint& joint);

private:
    void pushMovedTransforms();
    void pullPoses();
    void deliverEvents();

    Scene* scene_;
    PhysicsWorld world_;
    std::vector<Body*> bodies_;
    std::unordered_map<std::uint32_t, ConfigurableJoint*> joints_;  // by joint index
    std::uint32_t nextGroup_ = 1;
};

}  // namespace gb
