#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace gb::game {

/// Keeps its object on another object's local position, turned only by a third object's heading: the
/// direction markers ride with the pelvis and turn with the camera, so "front" is always away from the view.
class Follow : public ComponentOf<Follow> {
public:
    /// Whose local position is copied (a sibling, so the frames agree, removed with this one's parent).
    GameObject* positionTarget = nullptr;
    /// Whose heading (turn about the vertical) is copied: the scene's camera, which lives as long as the
    /// scene.
    GameObject* rotationTarget = nullptr;

    void onFrame() override;
    void remapReferences(const CloneMap& map) override;

    /// The heading of a rotation in degrees: its turn about the vertical, whatever its tilt.
    static float heading(glm::quat rotation);
};

}  // namespace gb::game
