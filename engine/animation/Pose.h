#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace gb {

/// One bone of a played pose: its local rotation and position and how fast they change per second of game
/// time (playback speeds included), in the bone's parent frame. A bone that nothing plays is not `animated`
/// and its owner should leave it where it is.
struct BonePose {
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 angularVelocity{0};  ///< rad/s, parent frame.
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    bool animated = false;     ///< Some playing clip has rotation keys for this bone.
    bool hasPosition = false;  ///< Some playing clip has position keys for this bone.
};

/// A played pose, one entry per bone of the player's bone table (see `BoneMap`).
using Pose = std::vector<BonePose>;

}  // namespace gb
