#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace gb {
class ConfigurableJoint;
}

namespace gb::game {

/// Like BoneTracker, but the joint's target eases towards the bone's rotation by `easeRate` per
/// physics step, for pieces that should move softly (a head that turns after the body).
class EasedBoneTracker : public ComponentOf<EasedBoneTracker> {
public:
    /// The animated bone this piece copies.
    GameObject* target = nullptr;
    /// The piece's own joint, taken at start.
    ConfigurableJoint* joint = nullptr;
    /// The piece's world rotation at start.
    glm::quat startRotation{1, 0, 0, 0};
    /// Blend per physics step towards the goal, clamped to 0 … 1.
    float easeRate = 10.0f;
    /// The last computed goal.
    glm::quat endRotation{1, 0, 0, 0};

    void onFirstUpdate() override;
    void onPhysicsStep() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
