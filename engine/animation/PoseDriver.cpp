/*
 * Moves scene objects along with an animation player supplied by a subclass. Binding turns each
 * name in the player's bone table into an object handle, and bones_ keeps the order of that table,
 * so one index serves table, handles and pose alike. A step binds if needed, advances the player
 * and then writes the pose to the local transforms. Handles are resolved anew on each write, so a
 * bone whose object no longer resolves is skipped.
 */
#include "engine/animation/PoseDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace gb {
namespace {

OperationArg toOperationArg(const EventArg& arg) {
    switch (arg.kind) {
        case EventArg::Kind::None:
            return {};
        case EventArg::Kind::String:
            return arg.text;
        case EventArg::Kind::Int:
            return arg.integer;
        case EventArg::Kind::Float:
            return arg.number;
    }
    return {};
}

}  // namespace

// Handles, the bound flag and the set of logged events start fresh, so the copy looks up its own
// bones instead of moving those of the original.
PoseDriver::PoseDriver(const PoseDriver& other)
    : Component(other),
      skeletonRoot(other.skeletonRoot),
      eventReceiver(other.eventReceiver),
      updateInPhysicsStep(other.updateInPhysicsStep),
      applyPose(other.applyPose) {}

// Null stays null, which bind() and deliverEvent() read as the own object.
void PoseDriver::remapReferences(const CloneMap& map) {
    if (skeletonRoot) map.remap(skeletonRoot);
    if (eventReceiver) map.remap(eventReceiver);
}

void PoseDriver::bind() {
    bound_ = true;
    // Must come before playerBones(), as the table belongs to the player.
    ensurePlayer();
    bones_.clear();
    const BoneMap* map = playerBones();
    if (!map) return;
    GameObject& root = skeletonRoot ? *skeletonRoot : gameObject();
    for (const std::string& name : map->names()) {
        GameObject* obj = name == "." ? &root : root.findDescendant(name);
        // A name without an object still takes a slot; skipping it would shift the later bones
        // onto the wrong pose entries.
        bones_.push_back(obj ? obj->handle() : ObjectHandle{});
    }
}

void PoseDriver::rebindBones() {
    bind();
}

void PoseDriver::apply() {
    if (!applyPose) return;
    const Pose* pose = playerPose();
    if (!pose) return;
    const std::size_t n = std::min(pose->size(), bones_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (bones_[i].generation == 0) continue;
        GameObject* obj = scene().resolve(bones_[i]);
        if (!obj) continue;
        const BonePose& p = (*pose)[i];
        // Rotation and position are written separately, so a bone with only one of them keeps its
        // current value for the other.
        if (p.animated) obj->transform().setLocalRotation(p.rotation);
        if (p.hasPosition) obj->transform().setLocalPosition(p.position);
    }
}

void PoseDriver::step(float dt) {
    if (!bound_) bind();
    advancePlayer(dt);
    apply();
}

// Shows the pose before any time has been advanced.
void PoseDriver::onFirstUpdate() {
    if (!bound_) bind();
    apply();
}

void PoseDriver::onFrame() {
    if (!updateInPhysicsStep) step(time().deltaTime());
}

void PoseDriver::onPhysicsStep() {
    if (updateInPhysicsStep) step(time().deltaTime());
}

const BonePose* PoseDriver::poseOf(const GameObject& bone) const {
    int hint = -1;
    return poseOf(bone, hint);
}

const BonePose* PoseDriver::poseOf(const GameObject& bone, int& hint) const {
    const Pose* pose = playerPose();
    if (!pose) return nullptr;
    const ObjectHandle h = bone.handle();
    const std::size_t n = std::min(bones_.size(), pose->size());
    const auto at = static_cast<std::size_t>(hint);
    // A stale hint fails the handle comparison and falls through to the search; if that finds
    // nothing, the hint is left as it was.
    if (hint >= 0 && at < n && bones_[at].generation != 0 && bones_[at] == h) return &(*pose)[at];
    for (std::size_t i = 0; i < n; ++i)
        if (bones_[i].generation != 0 && bones_[i] == h) {
            hint = static_cast<int>(i);
            return &(*pose)[i];
        }
    return nullptr;
}

GameObject* PoseDriver::boneObject(std::string_view bone) const {
    const BoneMap* map = playerBones();
    if (!map) return nullptr;
    const int i = map->find(bone);
    if (i < 0 || static_cast<std::size_t>(i) >= bones_.size() ||
        bones_[static_cast<std::size_t>(i)].generation == 0)
        return nullptr;
    return scene().resolve(bones_[static_cast<std::size_t>(i)]);
}

// Searches from the bone upwards, so the nearest driver that has the bone wins; drivers that do
// not have it are passed over.
const BonePose* PoseDriver::drivenPose(const GameObject& bone) {
    for (const GameObject* o = &bone; o; o = o->parent())
        for (const auto& c : o->components())
            if (const auto* driver = dynamic_cast<const PoseDriver*>(c.get()))
                if (const BonePose* p = driver->poseOf(bone)) return p;
    return nullptr;
}

void PoseDriver::deliverEvent(std::string_view op, const EventArg& arg) {
    GameObject& receiver = eventReceiver ? *eventReceiver : gameObject();
    if (receiver.sendMessage(op, toOperationArg(arg))) return;
    // Remembered by operation name alone, so a later receiver that lacks the same operation is not
    // logged again.
    if (unanswered_.emplace(op).second)
        log().warnf("Animation event \"{}\" on \"{}\": no component of \"{}\" has that operation", op,
                    gameObject().name(), receiver.name());
}

}  // namespace gb
