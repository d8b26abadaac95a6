#pragma once

#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/control/Follow.h"
#include "game/robot/RobotBody.h"
#include "scenes/Decor.h"
#include "scenes/PlayerRobot.h"
#include "tests/game/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace gb::test {

/// The player's robot alone in a walled arena floor with its drive, steering and camera, on the real physics
/// at the project's step; frames of 1/60 s as the game runs them.
struct RobotFight {
    GameHarness h;
    scenes::PlayerRobotParts parts;

    /// The walls of the game's arenas stand this far from the middle.
    static constexpr float kArenaHalfSize = 16.0f;

    /// `prepare` writes the store before the robot is made (the fitted models are read then).
    explicit RobotFight(glm::vec3 spawn = scenes::kPlayerSpawn,
                        const std::function<void(ProgressStore&)>& prepare = {},
                        float halfSize = kArenaHalfSize) {
        if (prepare) prepare(*h.store);
        h.engine.registerScene(0, "fight", [this, spawn, halfSize](Scene& s) {
            GameObject& root = s.createObject("Arena");
            scenes::addCamera(s, {0, 9, -17}, {0, 1, 0});
            parts = scenes::buildPlayerRobot(s, root, halfSize, spawn);
        });
        h.engine.loadScene(0);
        h.frame();
    }

    game::RobotBody& body() const { return *parts.body; }
    Body& pelvis() const { return *parts.body->pelvis(); }
    Body& piece(const char* name) const { return *parts.body->piece(name); }
    glm::vec3 pelvisPosition() const { return pelvis().position(); }
    /// Angle between the pelvis's up and world up, in degrees.
    float tilt() const { return math::angleBetween(pelvis().rotation() * math::kUp, math::kUp); }
    /// The pelvis's heading in degrees, 0 = +Z, positive towards +X.
    float heading() const {
        const glm::vec3 f = pelvis().rotation() * math::kForward;
        return glm::degrees(std::atan2(f.x, f.z));
    }
    float horizontalSpeed() const {
        const glm::vec3 v = pelvis().velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    void hold(Key key, bool down) { h.input.keyEvent(key, down); }
    void seconds(double s) { h.seconds(s); }
};

}  // namespace gb::test
