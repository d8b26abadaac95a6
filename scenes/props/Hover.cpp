/*
 * Adds a sine offset to the local height recorded at the first update, and sets the rotation
 * afresh each frame from a wrapped angle.
 */
#include "scenes/props/Hover.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

#include <cmath>

namespace gb::scenes {

void Hover::onFirstUpdate() {
    baseY_ = gameObject().transform().localPosition().y;
}

void Hover::onFrame() {
    const float dt = time().deltaTime();
    // With `seconds` at 0 the bob stands still and nothing is divided by zero.
    if (seconds > 0) phase_ = std::fmod(phase_ + dt / seconds, 1.0f);
    turn_ = std::fmod(turn_ + degreesPerSecond * dt, 360.0f);
    auto& t = gameObject().transform();
    glm::vec3 p = t.localPosition();
    p.y = baseY_ + height * std::sin(phase_ * 6.2831853f);
    t.setLocalPosition(p);
    t.setLocalRotation(math::angleAxis(turn_, math::kUp));
}

}  // namespace gb::scenes
