#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {

class RobotBody;
struct RobotBuild;

/// Where and how a robot is made.
struct RobotSpawn {
    std::string name = "Robot";
    /// World position of the robot's feet; robots are always built facing +Z and turned by their pelvis
    /// drive.
    glm::vec3 position{0.0f};
    /// Animator controllers of the legs and of the upper body.
    std::string legsController = "robot/legs";
    std::string bodyController = "robot/body";
    /// Tag of every piece (what the robot's parts are when something strikes them).
    std::string tag = "Untagged";
    /// A plain shape on each piece's frame, for robots that wear no models.
    bool placeholderVisuals = false;
};

/// Builds fighting robots from the physical build: one body per piece on a ball joint with an angular drive,
/// the pelvis held against the world, the invisible skeleton with the legs and body animators, each piece
/// copying its bone, and the feet's grip. The robot's root carries a RobotBody that lists it all.
class RobotFactory {
public:
    /// The robot's tree under `parent` (the scene root when null); null, with a log line, when the build has
    /// no pieces.
    static RobotBody* build(Scene& scene, GameObject* parent, const RobotBuild& build,
                            const RobotSpawn& spawn);
};

}  // namespace gb::game
