#pragma once

#include "engine/physics/PhysicsIds.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace gb {

/// What a step found out about a pair of bodies. Enter is the first step a pair touches, exit the first
/// step it no longer does; a pair with a trigger in it reports trigger events instead of collision ones.
struct ContactEvent {
    enum class Kind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    Kind kind = Kind::CollisionEnter;
    BodyId a;
    BodyId b;
    /// Length of the difference of the two bodies' linear velocities, taken before the step that made the
    /// contact (at impact, before the solver resolved it); for exits, after the step. m/s.
    float relativeSpeed = 0.0f;
    /// The deepest contact point, midway between the two surfaces, in world coordinates; zero for exits.
    glm::vec3 point{0.0f};
    /// Contact normal pointing from b toward a; zero for exits.
    glm::vec3 normal{0.0f};
};

}  // namespace gb
