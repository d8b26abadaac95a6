/*
 * Adds a small turn each frame, scaled by frame time so the speed ignores the frame rate.
 */
#include "scenes/Spin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

namespace gb::scenes {

void Spin::onFrame() {
    auto& t = gameObject().transform();
    t.setLocalRotation(t.localRotation() * math::angleAxis(degreesPerSecond * time().deltaTime(), axis));
}

}  // namespace gb::scenes
