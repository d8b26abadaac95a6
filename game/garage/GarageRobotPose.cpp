/*
 * Eases two weights between 0 and 1 toward the pose's bools and turns them into joint rotations.
 * setBool only records the goal; onFrame moves toward it, while onFirstUpdate applies it in full.
 */
#include "game/garage/GarageRobotPose.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

#include <cmath>
#include <string>

namespace gb::game {

void GarageRobotPose::setBool(const std::string& name, bool value) {
    if (name == "Weapon") weapon_ = value;
    if (name == "WhithWeapon") withWeapon_ = value;
}

bool GarageRobotPose::getBool(const std::string& name) const {
    if (name == "Weapon") return weapon_;
    if (name == "WhithWeapon") return withWeapon_;
    return false;
}

void GarageRobotPose::onFirstUpdate() {
    apply(1.0f);
}

void GarageRobotPose::onFrame() {
    const float dt = time().unscaledDeltaTime();
    // The exponential makes the easing independent of frame rate: at 1/60 second a frame covers
    // about 9.5% of the remaining way.
    apply(1.0f - std::exp(-dt * 6.0f));
}

void GarageRobotPose::apply(float blend) {
    turn_ += ((weapon_ ? 1.0f : 0.0f) - turn_) * blend;
    hold_ += ((withWeapon_ ? 1.0f : 0.0f) - hold_) * blend;
    // Angles scale with the weights: turn_ at 0.5 with -35 degrees gives -17.5.
    if (turnRoot) turnRoot->transform().setLocalRotation(math::euler(0, weaponTurnDegrees * turn_, 0));
    if (rightUpperArm) rightUpperArm->transform().setLocalRotation(math::euler(-20.0f * hold_, 0, 0));
    if (rightForeArm) rightForeArm->transform().setLocalRotation(math::euler(-70.0f * hold_, 0, 0));
}

void GarageRobotPose::remapReferences(const CloneMap& map) {
    map.remap(turnRoot);
    map.remap(rightForeArm);
    map.remap(rightUpperArm);
}

}  // namespace gb::game
