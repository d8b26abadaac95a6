#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/BoneMap.h"
#include "engine/animation/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gb {

/// What the animation components share: they find their bones as objects by name below a skeleton root,
/// write the played pose onto those objects' local transforms, and pass clip events on as operation calls.
///
/// Bone "." is the skeleton root itself; any other bone is the first descendant of that name. Bones with
/// no object are played but not shown. Events call the operation of that name, with the event's argument,
/// on every component of the event receiver that has one; an event nobody answers is logged once.
class PoseDriver : public Component {
public:
    /// Where bones are looked up by name; the own object when null.
    GameObject* skeletonRoot = nullptr;
    /// The object whose components receive animation events; the own object when null.
    GameObject* eventReceiver = nullptr;
    /// Advance in the physics step instead of every frame, for skeletons that physics follows closely
    /// (both count scaled game time).
    bool updateInPhysicsStep = false;
    /// Write the pose onto the bone objects; off, the pose can still be read.
    bool applyPose = true;

    PoseDriver() = default;
    /// Copies the fields; the bone objects are found again by the copy.
    PoseDriver(const PoseDriver& other);

    /// The pose last played for a bone object this component drives, or null.
    const BonePose* poseOf(const GameObject& bone) const;
    /// The same, trying the bone index in `hint` first and leaving the found one there: a reader that asks
    /// for the same bone every step finds it at once.
    const BonePose* poseOf(const GameObject& bone, int& hint) const;
    /// The object that shows `bone`, or null.
    GameObject* boneObject(std::string_view bone) const;
    /// Finds the bone objects again (after the skeleton was rebuilt).
    void rebindBones();
    /// The pose that some animation component on `bone` or above it plays for `bone`, or null: how a
    /// physics piece that copies an animated bone reads the bone's angular velocity.
    static const BonePose* drivenPose(const GameObject& bone);

    void onFirstUpdate() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void remapReferences(const CloneMap& map) override;

protected:
    /// Creates the player when it does not exist yet; players are made on first use, after the scene has
    /// set the fields.
    virtual void ensurePlayer() = 0;
    virtual void advancePlayer(float dt) = 0;
    virtual const BoneMap* playerBones() const = 0;
    virtual const Pose* playerPose() const = 0;
    /// Passes an event to the receiver's components.
    void deliverEvent(std::string_view op, const EventArg& arg);

private:
    void step(float dt);
    void bind();
    void apply();

    std::vector<ObjectHandle> bones_;  // per bone index; generation 0 means no object
    bool bound_ = false;
    std::unordered_set<std::string> unanswered_;
};

}  // namespace gb
