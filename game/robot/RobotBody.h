#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace gb {
class AnimatorComponent;
class ConfigurableJoint;
class Body;
}  // namespace gb

namespace gb::game {

/// The physical side of one fighting robot, on its root object: its pieces by name, their joints, the
/// frames that carry the models, and the animated skeleton the pieces copy. The battery (PlayerHealth) takes
/// its `joints` from `drivenJoints()` and its `pelvisJoint` from `pelvisJoint()`.
class RobotBody : public ComponentOf<RobotBody> {
public:
    /// Piece names in build order (the pelvis first); the other lists run parallel.
    std::vector<std::string> names;
    std::vector<Body*> pieces;
    std::vector<ConfigurableJoint*> joints;
    /// Each piece's model frame: the child at its pivot under which its models hang.
    std::vector<GameObject*> frames;
    /// The invisible skeleton and its bones by piece.
    GameObject* skeleton = nullptr;
    std::vector<GameObject*> bones;
    AnimatorComponent* legsAnimator = nullptr;
    AnimatorComponent* bodyAnimator = nullptr;

    /// Index of a piece, or −1.
    int indexOf(std::string_view name) const;
    Body* piece(std::string_view name) const;
    ConfigurableJoint* joint(std::string_view name) const;
    GameObject* frame(std::string_view name) const;
    GameObject* bone(std::string_view name) const;
    Body* pelvis() const { return pieces.empty() ? nullptr : pieces.front(); }
    /// The pelvis's drive against the world, which holds the robot upright and turns it.
    ConfigurableJoint* pelvisJoint() const { return joints.empty() ? nullptr : joints.front(); }
    /// Every limb joint (all but the pelvis's), whose springs follow the battery's charge.
    std::vector<ConfigurableJoint*> drivenJoints() const;
    /// Sets the spring of every joint, the pelvis's included (0 makes the robot limp).
    void setAllSprings(float spring);

    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
