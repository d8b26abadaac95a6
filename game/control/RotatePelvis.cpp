/*
 * Turns the player's pelvis toward one of eight marker objects chosen by the keys or the on-screen
 * stick. Each frame both inputs are read into a direction, the direction is mapped to a marker,
 * and the marker is kept in _target while the shared DriveFlags record which input is pressing.
 * Each physics step then eases the joint's target rotation toward the kept marker. Releasing the
 * input clears the flags but not _target, so the turn still runs to its end.
 */
#include "game/control/RotatePelvis.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Element.h"
#include "game/flow/ProgramWideValues.h"

#include <cmath>

namespace gb::game {

// Diagonals come before single keys, since a plain W test first would swallow them. Opposed keys
// resolve by order: W beats S, A beats D beside W or S, and D beats A when alone.
MoveDirection RotatePelvis::keysDirection(bool w, bool a, bool s, bool d) {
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

// A diagonal needs both axes past 70, a straight direction one axis past 80. So (75, 85) is
// RightFront, (60, 85) is Front, and (75, 10) stays None.
MoveDirection RotatePelvis::joystickDirection(glm::vec2 h) {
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

GameObject* RotatePelvis::marker(MoveDirection direction) const {
    switch (direction) {
        case MoveDirection::Front:
            return _frontTarget;
        case MoveDirection::Back:
            return _backTarget;
        case MoveDirection::Right:
            return _rightTarget;
        case MoveDirection::Left:
            return _leftTarget;
        case MoveDirection::LeftFront:
            return _leftFrontTarget;
        case MoveDirection::RightFront:
            return _rightFrontTarget;
        case MoveDirection::LeftBack:
            return _leftBackTarget;
        case MoveDirection::RightBack:
            return _rightBackTarget;
        case MoveDirection::None:
            break;
    }
    return nullptr;
}

// The result is inverted because the joint takes its target rotation in the opposite sense to the
// facing. Both vectors are flattened, so only yaw matters; `towards` must not be vertical, which
// onPhysicsStep checks beforehand.
glm::quat RotatePelvis::facingTarget(glm::vec3 towards, glm::vec3 currentForward) {
    towards.y = 0;
    glm::quat goal = math::lookRotation(towards, math::kUp);
    currentForward.y = 0;
    if (glm::dot(currentForward, currentForward) > 1e-8f) {
        // The drive turns the shortest way; straight behind has no shortest way, so pick the right.
        const float from = glm::degrees(std::atan2(currentForward.x, currentForward.z));
        const float to = glm::degrees(std::atan2(towards.x, towards.z));
        const float delta = math::deltaAngle(from, to);
        // With the forward at yaw 0 and the marker at 179.5, the goal becomes 179, which leaves
        // one clear way round.
        if (std::fabs(delta) > 179.0f) goal = math::euler(0, from + (delta > 0 ? 179.0f : -179.0f), 0);
    }
    return glm::inverse(goal);
}

void RotatePelvis::onFirstUpdate() {
    if (!_joint) _joint = gameObject().getComponent<ConfigurableJoint>();
}

void RotatePelvis::onFrame() {
    // The stick is read after the keys, so its marker wins when both are held.
    CheckButtonsMove();
    CheckJoistickMove();
}

void RotatePelvis::CheckButtonsMove() {
    auto& flags = engine().values().get<DriveFlags>();
    MoveDirection dir = MoveDirection::None;
    if (engine().hasInput()) {
        const Input& in = engine().input();
        dir = keysDirection(in.getKey(Key::W), in.getKey(Key::A), in.getKey(Key::S), in.getKey(Key::D));
    }
    // A marker that is not set counts as no press: the flag goes false and the earlier target
    // stays.
    if (GameObject* m = marker(dir)) {
        _target = m;
        flags.isButtonPressMove = true;
    } else {
        flags.isButtonPressMove = false;
    }
}

void RotatePelvis::CheckJoistickMove() {
    auto& flags = engine().values().get<DriveFlags>();
    const MoveDirection dir =
        _joistickHandle ? joystickDirection(_joistickHandle->position) : MoveDirection::None;
    if (GameObject* m = marker(dir)) {
        _target = m;
        flags.isJoystickPressMove = true;
    } else {
        flags.isJoystickPressMove = false;
    }
}

void RotatePelvis::onPhysicsStep() {
    if (!_joint || !_target || !_pelvisObject) return;
    glm::vec3 d = _target->transform().position() - _pelvisObject->transform().position();
    d.y = 0;
    // Standing practically on the marker gives no direction to face, so the joint keeps its last
    // target.
    if (glm::dot(d, d) < 1e-10f) return;
    const glm::quat goal = facingTarget(d, _pelvisObject->transform().forward());
    // Each step covers the share _rotateVelocity of what remains, clamped to 0 … 1: at 0 the
    // pelvis never turns, at 1 the target jumps straight to the goal.
    _joint->setTargetRotation(math::nlerp(_joint->targetRotation(), goal, math::clamp01(_rotateVelocity)));
}

void RotatePelvis::remapReferences(const CloneMap& map) {
    for (GameObject** m : {&_frontTarget, &_backTarget, &_rightTarget, &_leftTarget, &_leftFrontTarget,
                           &_rightFrontTarget, &_leftBackTarget, &_rightBackTarget, &_target, &_pelvisObject})
        map.remap(*m);
    map.remap(_joistickHandle);
    map.remap(_joint);
}

}  // namespace gb::game
