/*
 * Builds an `Animator` on demand from the component's fields and passes the work on to it.
 * `animator()` goes through `ensurePlayer()`, so the first parameter call, update or bone query
 * creates the player, while `playerBones()` and `playerPose()` do not build it and return null
 * until then.
 */
#include "engine/animation/AnimatorComponent.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Log.h"

namespace gb {

AnimatorComponent::AnimatorComponent(const AnimatorComponent& other)
    : ComponentOf(other),
      controllerName(other.controllerName),
      controller(other.controller),
      speed_(other.speed_) {}

void AnimatorComponent::ensurePlayer() {
    // Once the animator exists, later changes to `controller` or `controllerName` have no effect.
    if (animator_) return;
    AnimationLibrary& library = AnimationLibrary::shared(engine());
    std::shared_ptr<const AnimatorController> c = controller;
    if (!c && !controllerName.empty()) {
        c = library.controller(controllerName);
        if (!c) log().errorf("Animator on \"{}\": no controller \"{}\"", gameObject().name(), controllerName);
    }
    // Built even when `c` is null, so a failed lookup is logged once and not on every call.
    animator_ = std::make_unique<Animator>(c, library, &log());
    animator_->setSpeed(speed_);
    // The callback holds `this`, so an animator belongs to the component that built it; the copy
    // constructor leaves `animator_` null.
    animator_->setEventCallback([this](std::string_view op, const EventArg& arg) { deliverEvent(op, arg); });
}

Animator& AnimatorComponent::animator() {
    ensurePlayer();
    return *animator_;
}

void AnimatorComponent::setSpeed(float speed) {
    speed_ = speed > 0 ? speed : 0;
    if (animator_) animator_->setSpeed(speed_);
}

void AnimatorComponent::advancePlayer(float dt) {
    animator().update(dt);
}

const BoneMap* AnimatorComponent::playerBones() const {
    return animator_ ? &animator_->bones() : nullptr;
}

const Pose* AnimatorComponent::playerPose() const {
    return animator_ ? &animator_->pose() : nullptr;
}

const BonePose* AnimatorComponent::bonePose(std::string_view bone) {
    const int i = animator().boneIndex(bone);
    if (i < 0) return nullptr;
    const BonePose& p = animator_->pose()[static_cast<std::size_t>(i)];
    return p.animated || p.hasPosition ? &p : nullptr;
}

}  // namespace gb
