#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace gb::game {

/// The pose of the robot on the garage stand, set by two bools as the menu sets them: "Weapon" turns the
/// robot to show its hand weapon to the camera, "WhithWeapon" raises its right forearm to hold the weapon.
/// The pose eases toward the bools.
class GarageRobotPose : public ComponentOf<GarageRobotPose> {
public:
    /// The object turned to show the weapon (the robot below the lift).
    GameObject* turnRoot = nullptr;
    /// The right forearm's pivot, bent when the robot holds a weapon.
    GameObject* rightForeArm = nullptr;
    /// The right upper arm's pivot, swung forward a little with it.
    GameObject* rightUpperArm = nullptr;
    /// Turn toward the camera for the weapon close-up, degrees about the vertical.
    float weaponTurnDegrees = -35.0f;

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    void onFirstUpdate() override;
    void onFrame() override;
    void remapReferences(const CloneMap& map) override;

private:
    void apply(float blend);
    bool weapon_ = false;
    bool withWeapon_ = false;
    float turn_ = 0.0f;
    float hold_ = 0.0f;
};

}  // namespace gb::game
