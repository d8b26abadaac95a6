/*
 * Builds, blends and compares rotations, and moves numbers, vectors and angles toward targets.
 * Everything here is stateless: the damping functions keep their motion in the caller's
 * `velocity`, which has to be passed back in on the next call. Angles go in and out in degrees and
 * turn into radians only around the trigonometric calls. The quaternion functions lean on one
 * another: rotateTowards measures with angleBetween and then steps with slerp, while the angle
 * functions share wrap360.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace gb::math {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign of its input, so −30 stays −30 and becomes 330 by the first correction. A
// tiny negative such as −1e-9 rounds to exactly 360 when 360 is added, and the second correction
// brings it back to 0.
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

quat lookRotation(vec3 forward, vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return quat(1, 0, 0, 0);
    vec3 z = glm::normalize(forward);
    vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight along `up`: any right axis will do, pick one that is stable.
        x = glm::cross(std::abs(z.y) < 0.99f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    // z and x are already unit length and perpendicular, so y needs no normalising. This operand
    // order matters: forward × right gives up, (0,0,1) × (1,0,0) = (0,1,0).
    vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

quat angleAxis(float deg, vec3 axis) {
    return glm::angleAxis(deg * kDegToRad, glm::normalize(axis));
}

quat euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, kUp) * angleAxis(xDeg, kRight) * angleAxis(zDeg, kForward);
}

vec3 eulerAngles(quat q) {
    // Decompose R = Ry · Rx · Rz. Its third column is R·Z = (cos x sin y, −sin x, cos x cos y).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes column first, so m[2][1] is the −sin x of the third column. Rounding can push it
    // just past 1, where asin would return NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        // The second row of R starts with cos x sin z, cos x cos z. asin keeps x within ±90°, so
        // cos x is positive here and cancels out of both atan2 calls.
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only the combined turn can be recovered here: pitch 90, yaw 30, roll 10 comes back as
        // pitch 90, yaw 20, roll 0.
        z = 0;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

quat inverse(quat q) {
    return glm::inverse(q);
}

quat nlerp(quat a, quat b, float t) {
    t = clamp01(t);
    // q and −q are the same rotation; a negative dot product means the blend would take the long
    // way between them.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(
        quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

quat slerp(quat a, quat b, float t) {
    t = clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

float angleBetween(quat a, quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product of unit quaternions is the cosine of half the angle, hence the doubling:
    // 0.7071 gives 45°, so 90° in all.
    return 2.0f * std::acos(d) * kRadToDeg;
}

float angleBetween(vec3 a, vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

quat fromToRotation(vec3 from, vec3 to) {
    if (glm::length(from) < 1e-9f || glm::length(to) < 1e-9f) return quat(1, 0, 0, 0);
    const vec3 a = glm::normalize(from), b = glm::normalize(to);
    const float d = glm::dot(a, b);
    // Near 180° both 1 + d and the cross product used below shrink to zero, leaving nothing to
    // normalise.
    if (d < -0.999999f) {
        // Opposite vectors: turn half way round any axis perpendicular to them.
        vec3 axis = glm::cross(kRight, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(3.14159265358979323846f, glm::normalize(axis));
    }
    const vec3 c = glm::cross(a, b);
    // (1 + cos, sin · axis) points along the half-angle quaternion, so normalising is enough and
    // no trigonometry is needed.
    return glm::normalize(quat(1.0f + d, c.x, c.y, c.z));
}

quat rotateTowards(quat current, quat to, float maxDeg) {
    const float angle = angleBetween(current, to);
    // Also keeps the division below away from zero.
    if (angle <= 1e-6f) return to;
    return slerp(current, to, std::min(1.0f, maxDeg / angle));
}

float criticallyDamped(float current, float target, float& velocity, float smoothTime, float dt,
                       float maxSpeed) {
    // Critically damped spring, integrated with the usual rational approximation of exp(−ω·dt).
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed: maxSpeed 10 with smoothTime 0.5 lets the spring see
    // at most 5 units of it.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // Never step past the target: the approximation would otherwise ring at large steps.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / dt;
    }
    return result;
}

vec3 criticallyDamped(vec3 current, vec3 target, vec3& velocity, float smoothTime, float dt, float maxSpeed) {
    vec3 out;
    // Each axis is damped on its own, so maxSpeed limits each component and not the length of the
    // vector.
    for (int i = 0; i < 3; ++i)
        out[i] = criticallyDamped(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    return out;
}

float deltaAngle(float fromDeg, float toDeg) {
    // From 350 to 10 the difference −340 wraps to 20; from 10 to 350 it is 340, which becomes −20.
    float d = wrap360(toDeg - fromDeg);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float criticallyDampedAngle(float current, float target, float& velocity, float smoothTime, float dt,
                            float maxSpeed) {
    // The target is moved next to `current`, not wrapped: 350 toward 10 aims at 370, so the result
    // can leave [0, 360).
    target = current + deltaAngle(current, target);
    return criticallyDamped(current, target, velocity, smoothTime, dt, maxSpeed);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

vec3 moveTowards(vec3 current, vec3 target, float maxDelta) {
    const vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

}  // namespace gb::math
