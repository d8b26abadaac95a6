#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace gb {
class ConfigurableJoint;
}

namespace gb::game {

/// Like PhisicalBodyPart, but the joint's target eases towards the bone's rotation by `_rotateVelocity` per
/// physics step, for pieces that should move softly (a head that turns after the body).
class LookAtPhisicalBody : public ComponentOf<LookAtPhisicalBody> {
public:
    /// The animated bone this piece copies.
    GameObject* _target = nullptr;
    /// The piece's own joint, taken at start.
    ConfigurableJoint* _joint = nullptr;
    /// The piece's world rotation at start.
    glm::quat _startRotation{1, 0, 0, 0};
    /// Blend per physics step towards the goal, clamped to 0 … 1.
    float _rotateVelocity = 10.0f;
    /// The last computed goal.
    glm::quat _endRotation{1, 0, 0, 0};

    void onFirstUpdate() override;
    void onPhysicsStep() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
