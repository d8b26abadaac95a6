#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace gb {
class Body;
}

namespace gb::game {

/// The snare: while the player's robot stands in its trigger the jaws close on it and a strong drag holds
/// its pelvis, so it can only wade out slowly; when the last piece of the robot has left, the jaws open.
class SnareTrap : public ComponentOf<SnareTrap> {
public:
    /// The jaws, children of the trap, turned about their own x axis from open (0°) to `closedDegrees`.
    std::vector<GameObject*> jaws;
    /// Each jaw's closing direction (+1 or −1), parallel to `jaws`.
    std::vector<float> jawSides;
    float closedDegrees = 70;
    float closeSeconds = 0.12f;
    /// Drag on the held robot's pelvis, 1/s (the robot's own standing drag is 10).
    float drag = 60;
    /// The jaws hold a robot.
    bool holding = false;

    void onFirstUpdate() override;
    void onTriggerEnter(const TriggerContact& contact) override;
    void onTriggerExit(const TriggerContact& contact) override;
    void onPhysicsStep() override;
    void onFrame() override;

    /// Pieces of the player's robot inside the trigger.
    int piecesInside() const { return inside_; }

    void remapReferences(const CloneMap& map) override;

private:
    std::vector<glm::quat> openRotations_;
    /// The held robot's pelvis: the player's robot lives in another tree.
    Ref<Body> pelvis_;
    int inside_ = 0;
    float closed_ = 0;
};

}  // namespace gb::game
