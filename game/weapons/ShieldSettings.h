#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace gb {
class Engine;
}

namespace gb::game {

/// The shield's shape, place and button, read from content/weapons/shield.json. The values here are the
/// built-in ones and equal the shipped file.
struct ShieldSettings {
    /// Half the panel's width (measured along its curve), height and thickness (m).
    glm::vec3 halfExtents{0.85f, 0.72f, 0.05f};
    /// The centre of the panel's front from the pelvis in the robot's frame (x right, y up, z forward),
    /// turned with the robot's heading only.
    glm::vec3 offset{0.0f, 0.6f, 0.6f};
    /// How far the panel curves round the robot (degrees; 0 is flat), in this many flat segments.
    float arcDegrees = 150.0f;
    int segments = 7;
    /// How long the panel takes to unfold (s of game time).
    float raiseSeconds = 0.2f;
    /// The button's centre from the screen's bottom-right corner, its size across and the width of the
    /// recharge ring round it (interface units).
    glm::vec2 buttonPosition{-660.0f, 470.0f};
    float buttonSize = 170.0f;
    float ringWidth = 14.0f;

    /// Reads `file` over the built-in values. Each value that is missing, does not fit or is not known is a
    /// fault naming the file and the field, added to `faults`, and keeps its built-in value.
    static ShieldSettings load(const std::filesystem::path& file, std::vector<std::string>& faults);
    /// The settings of the shipped file, its faults logged as warnings.
    static ShieldSettings shipped(Engine& engine);

    /// One flat segment of the curved panel, in the piece's frame (its origin is the front's centre).
    struct Segment {
        glm::vec3 centre{0.0f};
        /// Turn about the vertical, degrees.
        float yaw = 0;
        /// Half its width.
        float halfWidth = 0;
    };
    /// The segments from the robot's left to its right.
    std::vector<Segment> segmentPlaces() const;
};

}  // namespace gb::game
