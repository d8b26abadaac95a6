#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/rig/HumanoidRig.h"

#include <array>

namespace gb::app {

/// The physics layer's test humanoid on a floor, its limbs driven toward the animation layer's fighter
/// clips: it stands, walks on the spot and punches in turn. For looking at the drives and for tests.
class RigDemo : public ComponentOf<RigDemo> {
public:
    /// Seconds of each phase: stand, walk, punch.
    float phaseSeconds = 3.0f;
    float spring = 20000.0f, damper = 1000.0f;

    void onCreated() override;
    void onPhysicsStep() override;
    void onAfterFrame() override;
    /// The rig's state now, as the demo report gives it.
    float pelvisHeight() const;
    float tiltDegrees() const;

private:
    bool built_ = false;
    HumanoidRig rig_;
    Animator animator_;
    std::array<int, kRigPartCount> boneOfPart_{};
    std::array<GameObject*, kRigPartCount> visuals_{};
    double elapsed_ = 0;
    float maxHandSpeed_ = 0;
    glm::vec3 start_{0};
};

}  // namespace gb::app
