#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <string>

namespace gb {
class Scene;
}

namespace gb::app {

/// What the robot demos do with the starting robot.
enum class RobotDemoMode { Stand, Run, Punch, Limp };

/// Runs one behaviour of the player's robot in arena 1, on a full battery, and reports how it went: standing
/// with no input, running with forward held, punching with the attack held, or going limp with every drive
/// spring at 0.
class RobotDemo : public ComponentOf<RobotDemo> {
public:
    RobotDemoMode mode = RobotDemoMode::Stand;

    void onFirstUpdate() override;
    void onPhysicsStep() override;
    void onAfterFrame() override;

    /// The demo's report now: pelvis height above the floor, tilt from upright (degrees), horizontal
    /// distance from the start, and the fastest hand seen (relative to the pelvis).
    float pelvisHeight() const;
    float tiltDegrees() const;
    float distance() const;
    float maxHandSpeed() const { return maxHandSpeed_; }

private:
    /// Found in the scene, not built with the demo, so it may go first.
    Ref<GameObject> robot_;
    glm::vec3 start_{0.0f};
    float maxHandSpeed_ = 0;
};

/// The scene of a robot demo: arena 1 with the player's robot and the demo's controller.
void buildRobotDemo(Scene& scene, RobotDemoMode mode);
/// The mode of a demo name ("stand", "run", "punch", "limp"); false for other names.
bool robotDemoMode(const std::string& name, RobotDemoMode& mode);

}  // namespace gb::app
