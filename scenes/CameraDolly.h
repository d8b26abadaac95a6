#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace gb::scenes {

/// Glides its object (a camera) from one viewpoint to another over a few seconds, always looking at a
/// point, easing in and out: the intro's slow push toward the stage.
class CameraDolly : public ComponentOf<CameraDolly> {
public:
    glm::vec3 from{0}, to{0}, lookAt{0};
    float seconds = 6.0f;
    void onFirstUpdate() override;
    void onAfterFrame() override;

private:
    double elapsed_ = 0;
};

}  // namespace gb::scenes
