#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PoseDriver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gb {

/// The animator of a scene object: plays a controller from the engine's animation library in scaled game
/// time, moves the skeleton's bone objects (found by bone name below the skeleton root) and turns clip
/// events into operation calls on the event receiver's components.
class AnimatorComponent : public ComponentOf<AnimatorComponent, PoseDriver> {
public:
    /// The controller's name in the engine's animation library ("humanoid/fighter").
    std::string controllerName;
    /// A controller given directly; used instead of `controllerName` when set.
    std::shared_ptr<const AnimatorController> controller;

    AnimatorComponent() = default;
    /// Copies the fields and the speed; the copy builds its own animator.
    AnimatorComponent(const AnimatorComponent& other);

    /// The running animator, built on first use (so an object made at run time can set the fields first).
    Animator& animator();

    /// Parameters by name or by hash, as on `Animator`.
    void setBool(std::string_view name, bool value) { animator().setBool(name, value); }
    void setBool(std::uint32_t hash, bool value) { animator().setBool(hash, value); }
    void setInteger(std::string_view name, int value) { animator().setInteger(name, value); }
    void setInteger(std::uint32_t hash, int value) { animator().setInteger(hash, value); }
    void setFloat(std::string_view name, float value) { animator().setFloat(name, value); }
    void setFloat(std::uint32_t hash, float value) { animator().setFloat(hash, value); }
    void setTrigger(std::string_view name) { animator().setTrigger(name); }
    void setTrigger(std::uint32_t hash) { animator().setTrigger(hash); }
    void resetTrigger(std::string_view name) { animator().resetTrigger(name); }
    void resetTrigger(std::uint32_t hash) { animator().resetTrigger(hash); }
    bool getBool(std::string_view name) { return animator().getBool(name); }
    bool getBool(std::uint32_t hash) { return animator().getBool(hash); }
    int getInteger(std::string_view name) { return animator().getInteger(name); }
    int getInteger(std::uint32_t hash) { return animator().getInteger(hash); }
    float getFloat(std::string_view name) { return animator().getFloat(name); }
    float getFloat(std::uint32_t hash) { return animator().getFloat(hash); }
    /// Playback speed multiplier; negative reads 0.
    void setSpeed(float speed);
    float speed() const { return speed_; }
    /// Jumps straight to a state (cutscenes).
    void play(std::string_view state, std::size_t layer = 0) { animator().play(state, layer); }
    /// The played pose of `bone` by bone name, or null when no state plays it.
    const BonePose* bonePose(std::string_view bone);

protected:
    void ensurePlayer() override;
    void advancePlayer(float dt) override;
    const BoneMap* playerBones() const override;
    const Pose* playerPose() const override;

private:
    std::unique_ptr<Animator> animator_;
    float speed_ = 1;
};

}  // namespace gb
