#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

/// Rotation-vector helpers the sampler and the blender share. A rotation vector is axis × angle in radians,
/// which is also the unit of an angular velocity integrated over one second.
namespace gb::animation_detail {

/// Axis × angle (radians) of `q`, taking the shorter way round.
inline glm::vec3 rotationVector(glm::quat q) {
    if (q.w < 0) q = -q;
    const glm::vec3 v(q.x, q.y, q.z);
    const float s = glm::length(v);
    // Below this the half-angle's sine is the angle to float precision; dividing by s would only add noise.
    if (s < 1e-7f) return 2.0f * v;
    return v * (2.0f * std::atan2(s, q.w) / s);
}

/// The rotation `exp(r)`: turns by |r| radians about r.
inline glm::quat fromRotationVector(glm::vec3 r) {
    const float angle = glm::length(r);
    if (angle < 1e-7f) return glm::normalize(glm::quat(1, 0.5f * r.x, 0.5f * r.y, 0.5f * r.z));
    const float h = 0.5f * angle;
    const glm::vec3 axis = r * (std::sin(h) / angle);
    return glm::quat(std::cos(h), axis.x, axis.y, axis.z);
}

/// The turn that carries `from` onto `to` expressed in the parent frame (to · from⁻¹), as a rotation vector.
inline glm::vec3 parentFrameDelta(glm::quat from, glm::quat to) {
    if (glm::dot(from, to) < 0) to = -to;
    return rotationVector(to * glm::conjugate(from));
}

/// Moves `from` a fraction `s` of the way to `to` along the parent-frame delta; the same curve as slerp.
inline glm::quat stepAlong(glm::quat from, glm::vec3 delta, float s) {
    return glm::normalize(fromRotationVector(delta * s) * from);
}

}  // namespace gb::animation_detail
