/*
 * Maps held keys and the joystick position to one of eight markers and turns the pelvis joint to
 * face the chosen one. Each frame reads the keys first and the joystick second, both writing the
 * shared `target`, and each sets its own flag for the drive. Each physics step measures the
 * horizontal direction from the pelvis to that target and blends the joint towards it. With no
 * input the target remains, so the pelvis holds its facing.
 */
#include "game/control/PelvisSteering.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Element.h"
#include "game/flow/ProgramWideValues.h"

#include <cmath>

namespace gb::game {

// Pairs come before single keys, since W+A also satisfies the test for W. Opposite keys do not
// cancel: W+S gives Front and A+D gives Right.
MoveDirection PelvisSteering::keysDirection(bool w, bool a, bool s, bool d) {
    if (w && a) return MoveDirection::LeftFront;
    if (w && d) return MoveDirection::RightFront;
    if (w) return MoveDirection::Front;
    if (s && a) return MoveDirection::LeftBack;
    if (s && d) return MoveDirection::RightBack;
    if (s) return MoveDirection::Back;
    if (d) return MoveDirection::Right;
    if (a) return MoveDirection::Left;
    return MoveDirection::None;
}

// Diagonals come first because their corner overlaps the straight zones: (-75, 90) is LeftFront,
// not Front. The thresholds leave a dead zone, so (50, 75) gives None: x is too small for a
// diagonal and y too small for Front.
MoveDirection PelvisSteering::joystickDirection(glm::vec2 h) {
    if (h.x < -70 && h.y > 70) return MoveDirection::LeftFront;
    if (h.x > 70 && h.y > 70) return MoveDirection::RightFront;
    if (h.y > 80) return MoveDirection::Front;
    if (h.x < -70 && h.y < -70) return MoveDirection::LeftBack;
    if (h.x > 70 && h.y < -70) return MoveDirection::RightBack;
    if (h.y < -80) return MoveDirection::Back;
    if (h.x > 80) return MoveDirection::Right;
    if (h.x < -80) return MoveDirection::Left;
    return MoveDirection::None;
}

GameObject* PelvisSteering::marker(MoveDirection direction) const {
    switch (direction) {
        case MoveDirection::Front:
            return frontTarget;
        case MoveDirection::Back:
            return backTarget;
        case MoveDirection::Right:
            return rightTarget;
        case MoveDirection::Left:
            return leftTarget;
        case MoveDirection::LeftFront:
            return leftFrontTarget;
        case MoveDirection::RightFront:
            return rightFrontTarget;
        case MoveDirection::LeftBack:
            return leftBackTarget;
        case MoveDirection::RightBack:
            return rightBackTarget;
        case MoveDirection::None:
            break;
    }
    // Reached for None; a marker that was not assigned also comes back as null, and both steering
    // methods treat null as no direction held.
    return nullptr;
}

// The caller must pass a `towards` with some horizontal length, as onPhysicsStep checks. The
// result is the inverse of the wanted facing, because that is the form the joint's target takes.
glm::quat PelvisSteering::facingTarget(glm::vec3 towards, glm::vec3 currentForward) {
    towards.y = 0;
    glm::quat goal = math::lookRotation(towards, math::kUp);
    currentForward.y = 0;
    // A pelvis pointing straight up or down has no heading to compare, so the plain goal is used.
    if (glm::dot(currentForward, currentForward) > 1e-8f) {
        // The drive turns the shortest way; straight behind has no shortest way, so pick the right.
        const float from = glm::degrees(std::atan2(currentForward.x, currentForward.z));
        const float to = glm::degrees(std::atan2(towards.x, towards.z));
        const float delta = math::deltaAngle(from, to);
        // Within one degree of straight behind, the goal is pulled to 179° on the side delta
        // points to: from 0°, a marker at 179.5° becomes 179° and one at -179.5° becomes -179°.
        if (std::fabs(delta) > 179.0f) goal = math::euler(0, from + (delta > 0 ? 179.0f : -179.0f), 0);
    }
    return glm::inverse(goal);
}

void PelvisSteering::onFirstUpdate() {
    // A joint assigned beforehand is kept.
    if (!joint) joint = gameObject().getComponent<ConfigurableJoint>();
}

void PelvisSteering::onFrame() {
    steerByKeys();
    // Runs after the keys, so when both inputs give a marker the joystick's choice stands.
    steerByJoystick();
}

void PelvisSteering::steerByKeys() {
    auto& flags = engine().values().get<DriveFlags>();
    MoveDirection dir = MoveDirection::None;
    if (engine().hasInput()) {
        const Input& in = engine().input();
        dir = keysDirection(in.getKey(Key::W), in.getKey(Key::A), in.getKey(Key::S), in.getKey(Key::D));
    }
    // `target` changes only when there is a marker; letting go clears the flag but leaves the last
    // facing in place.
    if (GameObject* m = marker(dir)) {
        target = m;
        flags.isButtonPressMove = true;
    } else {
        flags.isButtonPressMove = false;
    }
}

void PelvisSteering::steerByJoystick() {
    auto& flags = engine().values().get<DriveFlags>();
    const MoveDirection dir =
        joystickHandle ? joystickDirection(joystickHandle->position) : MoveDirection::None;
    if (GameObject* m = marker(dir)) {
        target = m;
        flags.isJoystickPressMove = true;
    } else {
        flags.isJoystickPressMove = false;
    }
}

void PelvisSteering::onPhysicsStep() {
    // The Ref gives null once the faced object is gone, and the joint then keeps its last target.
    const GameObject* facing = target.get();
    if (!joint || !facing || !pelvisObject) return;
    glm::vec3 d = facing->transform().position() - pelvisObject->transform().position();
    d.y = 0;
    // A target right above or below the pelvis leaves no horizontal direction to turn to.
    if (glm::dot(d, d) < 1e-10f) return;
    const glm::quat goal = facingTarget(d, pelvisObject->transform().forward());
    // Blends from the joint's current target, not from the pelvis's actual rotation; the built-in
    // rate of 10 clamps to 1 and takes the full goal at once.
    joint->setTargetRotation(math::nlerp(joint->targetRotation(), goal, math::clamp01(turnRate)));
}

void PelvisSteering::remapReferences(const CloneMap& map) {
    for (GameObject** m : {&frontTarget, &backTarget, &rightTarget, &leftTarget, &leftFrontTarget,
                           &rightFrontTarget, &leftBackTarget, &rightBackTarget, &pelvisObject})
        map.remap(*m);
    map.remap(target);
    map.remap(joystickHandle);
    map.remap(joint);
}

}  // namespace gb::game
