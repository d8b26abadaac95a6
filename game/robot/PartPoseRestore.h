#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace gb {
class ConfigurableJoint;
}

namespace gb::game {

/// Moves neighbouring pieces to where the model that carries this needs them, whenever the model is shown:
/// by local position, or, when joints are given, by the anchor each piece's joint hangs from on its parent.
class PartPoseRestore : public ComponentOf<PartPoseRestore> {
public:
    std::vector<GameObject*> parts;
    /// For each piece: its local position, or its joint's connected anchor.
    std::vector<glm::vec3> partPositions;
    /// For each piece, the joint that holds it; empty places the pieces by position. Unset entries are
    /// skipped.
    std::vector<ConfigurableJoint*> joints;

    void onActivated() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
