#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gb {
class Body;
}

namespace gb::game {

class PlasmaLauncher;

/// One shoulder weapon's plasma shot, reused shot after shot. Each physics step it flies along its facing at
/// a fixed speed and turns toward the launcher's aim point by a limited angle; at its first contact with
/// anything but its own robot it places the launcher's hit effect where it struck and goes out, as it does
/// when it has flown its lifetime without meeting anything.
class PlasmaProjectile : public ComponentOf<PlasmaProjectile> {
public:
    /// The launcher that fires it, its parent.
    PlasmaLauncher* launcher = nullptr;
    /// The robot that fires it, in another tree: contacts with it never count.
    Ref<GameObject> owner;
    float speed = 20.0f;
    float turnDegreesPerStep = 30.0f;
    float lifetimeSeconds = 5.0f;

    /// Takes its own physics body.
    void onCreated() override;
    /// Flies, turns toward the aim point, and goes out at the end of its lifetime.
    void onPhysicsStep() override;
    void onCollisionEnter(const Collision& collision) override;

    /// Starts a flight from `position` facing `rotation`, from the beginning of its lifetime (a shot still in
    /// flight starts over from there).
    void launch(glm::vec3 position, glm::quat rotation);
    /// Seconds of physics time flown since the last launch.
    float flown() const { return flown_; }

    /// `current` turned toward `goal` by at most `maxDegrees`; the goal itself when it is that close.
    static glm::quat turnToward(glm::quat current, glm::quat goal, float maxDegrees);
    /// The angle between two rotations in degrees, 0 … 180.
    static float angleBetween(glm::quat a, glm::quat b);

    void remapReferences(const CloneMap& map) override;

private:
    Body* body_ = nullptr;
    float flown_ = 0;
};

}  // namespace gb::game
