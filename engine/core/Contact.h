#pragma once

#include <glm/vec3.hpp>

#include <string_view>

namespace gb {

class GameObject;

/// What a component is told about a contact: the other object, its tag and how hard the two met.
struct Collision {
    GameObject* other = nullptr;
    std::string_view otherTag;
    /// Length of the relative velocity of the two bodies at impact, in units per second.
    float relativeSpeed = 0;
    glm::vec3 point{0};
    glm::vec3 normal{0, 1, 0};
};

/// What a component is told when a trigger volume is entered or left.
struct TriggerContact {
    GameObject* other = nullptr;
    std::string_view otherTag;
};

/// A scene's physics simulation as the frame loop sees it. The physics layer implements it; tests may
/// install a fake. Contacts found during a step are delivered after the step through Scene::sendCollision*.
class IPhysicsWorld {
public:
    virtual ~IPhysicsWorld() = default;
    /// Advances the simulation by one fixed step of `dt` seconds and delivers the step's contact events.
    virtual void step(float dt) = 0;
};

}  // namespace gb
