#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

namespace gb {
class ConfigurableJoint;
class Input;
namespace ui {
class Element;
}
}  // namespace gb

namespace gb::game {

/// Which of the eight markers a held input points at.
enum class MoveDirection : std::uint8_t {
    None,
    Front,
    Back,
    Right,
    Left,
    LeftFront,
    RightFront,
    LeftBack,
    RightBack
};

/// Turns the player's pelvis to face the direction held on the keyboard or the on-screen joystick, and
/// tells the drive (RobotDrive) that a direction is held. The eight markers stand around the robot and turn
/// with the camera's heading, so "front" is always away from the camera.
class PelvisSteering : public ComponentOf<PelvisSteering> {
public:
    // The markers and the pelvis are the robot's own; the joystick is a fixture of the fight screen.
    GameObject* frontTarget = nullptr;
    GameObject* backTarget = nullptr;
    GameObject* rightTarget = nullptr;
    GameObject* leftTarget = nullptr;
    GameObject* leftFrontTarget = nullptr;
    GameObject* rightFrontTarget = nullptr;
    GameObject* leftBackTarget = nullptr;
    GameObject* rightBackTarget = nullptr;
    /// The marker chosen last; kept while no direction is held. Anything else may be set to face (a demo
    /// sets a point of its own), so it is a Ref: the pelvis keeps its facing once that object is gone.
    Ref<GameObject> target;
    /// The pelvis, from which the direction to the marker is measured.
    GameObject* pelvisObject = nullptr;
    /// The joystick's handle; its position from the joystick's centre is the input.
    ui::Element* joystickHandle = nullptr;
    /// Blend per physics step towards the new facing, clamped to 0 … 1.
    float turnRate = 10.0f;
    /// The pelvis's joint against the world, taken at start.
    ConfigurableJoint* joint = nullptr;

    void onFirstUpdate() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void remapReferences(const CloneMap& map) override;

    /// Keyboard: picks the marker of W/A/S/D and writes `isButtonPressMove`.
    void steerByKeys();
    /// Joystick: picks the marker of the handle's position and writes `isJoystickPressMove`.
    void steerByJoystick();

    /// The direction of the held keys, first match in the order W+A, W+D, W, S+A, S+D, S, D, A.
    static MoveDirection keysDirection(bool w, bool a, bool s, bool d);
    /// The direction of a joystick reading in interface units: diagonals past 70 on both axes, straight
    /// moves past 80 on one.
    static MoveDirection joystickDirection(glm::vec2 handle);
    /// The marker of a direction (null for None).
    GameObject* marker(MoveDirection direction) const;
    /// The joint target that faces the pelvis along the horizontal direction `towards`, from a pelvis facing
    /// `currentForward`; a goal straight behind is taken as 179° to the right, so the turn has a side.
    static glm::quat facingTarget(glm::vec3 towards, glm::vec3 currentForward);
};

}  // namespace gb::game
