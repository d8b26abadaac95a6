#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace gb::scenes {

/// Turns its object steadily about a local axis: gears, turntables, fans of the set dressing.
class Spin : public ComponentOf<Spin> {
public:
    glm::vec3 axis{0, 1, 0};
    float degreesPerSecond = 30.0f;
    void onFrame() override;
};

}  // namespace gb::scenes
