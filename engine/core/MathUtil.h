#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Rotation and vector maths in the engine's world convention:
/// Y is up, +Z is forward and +X is right (a left-handed frame: the renderer's camera is left-handed to
/// match). A positive yaw turns forward toward right, i.e. clockwise seen from above. Euler angles are in
/// degrees and applied Z first, then X, then Y: q = yaw(Y) · pitch(X) · roll(Z).
namespace gb::math {

using glm::quat;
using glm::vec3;

inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kRight{1, 0, 0};

/// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as possible.
/// A zero `forward` gives the identity.
quat lookRotation(vec3 forward, vec3 up = kUp);
/// Rotation from Euler angles in degrees (Z, then X, then Y).
quat euler(float xDeg, float yDeg, float zDeg);
inline quat euler(vec3 deg) {
    return euler(deg.x, deg.y, deg.z);
}
/// Euler angles in degrees of a rotation, each in [0, 360), the inverse of `euler`.
vec3 eulerAngles(quat q);
quat inverse(quat q);
/// Normalised linear blend; `t` is clamped to [0, 1] and the shorter way round is taken.
quat nlerp(quat a, quat b, float t);
/// Spherical blend; `t` is clamped to [0, 1] and the shorter way round is taken.
quat slerp(quat a, quat b, float t);
/// Angle in degrees between two rotations.
float angleBetween(quat a, quat b);
/// Angle in degrees between two vectors (0 when either is zero).
float angleBetween(vec3 a, vec3 b);
/// Rotation that turns `from` onto `to`.
quat fromToRotation(vec3 from, vec3 to);
quat angleAxis(float deg, vec3 axis);
/// Steps `current` toward `to` by at most `maxDeg` degrees.
quat rotateTowards(quat current, quat to, float maxDeg);

/// Critically damped smoothing toward `target`, reaching it in about `smoothTime` seconds without overshoot.
/// `velocity` carries the motion between calls; `maxSpeed` caps it.
float criticallyDamped(float current, float target, float& velocity, float smoothTime, float dt,
                       float maxSpeed = 1e30f);
vec3 criticallyDamped(vec3 current, vec3 target, vec3& velocity, float smoothTime, float dt,
                      float maxSpeed = 1e30f);
/// Like criticallyDamped for angles in degrees: takes the shorter way round.
float criticallyDampedAngle(float current, float target, float& velocity, float smoothTime, float dt,
                            float maxSpeed = 1e30f);
/// Signed shortest difference `to − from` in degrees, in (−180, 180].
float deltaAngle(float fromDeg, float toDeg);
float moveTowards(float current, float target, float maxDelta);
vec3 moveTowards(vec3 current, vec3 target, float maxDelta);
float clamp01(float v);
float lerp(float a, float b, float t);

}  // namespace gb::math
