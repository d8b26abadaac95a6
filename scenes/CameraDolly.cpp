/*
 * Moves an object along a straight line between two points by elapsed time, turning it to a fixed
 * target at every step.
 */
#include "scenes/CameraDolly.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

#include <algorithm>

namespace gb::scenes {

void CameraDolly::onFirstUpdate() {
    elapsed_ = 0;
    onAfterFrame();
}

void CameraDolly::onAfterFrame() {
    elapsed_ += time().deltaTime();
    // The lower bound keeps a zero or negative `seconds` from breaking the division; the clamp
    // holds the object at `to` once the time is up.
    const float t = std::clamp(static_cast<float>(elapsed_ / std::max(0.01f, seconds)), 0.0f, 1.0f);
    const float eased = t * t * (3.0f - 2.0f * t);
    const glm::vec3 eye = from + (to - from) * eased;
    gameObject().transform().setPositionAndRotation(eye, math::lookRotation(lookAt - eye));
}

}  // namespace gb::scenes
