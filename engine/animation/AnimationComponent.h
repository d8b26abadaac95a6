#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/PoseDriver.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gb {

/// Plays clips by name on a scene object and its children (bones by object name): the component for
/// interface, prop and cutscene animations. A clip is named by its library name ("cutscene/RobotMovement")
/// or by the last part of it ("RobotMovement") when that is unique among `clips`.
class AnimationComponent : public ComponentOf<AnimationComponent, PoseDriver> {
public:
    /// Library names of the clips this component can play.
    std::vector<std::string> clips;
    /// The clip `play()` plays: one of `clips` (full or short name) or another library name.
    std::string defaultClip;
    /// Start the default clip when the object starts.
    bool playAutomatically = true;

    AnimationComponent() = default;
    /// Copies the fields and the speed; the copy builds its own player.
    AnimationComponent(const AnimationComponent& other);

    /// Plays the default clip from its start; false when there is none.
    bool play();
    /// Plays a clip from its start; false (logged once per name) when it is unknown.
    bool play(std::string_view clip);
    void stop();
    bool isPlaying();
    bool isPlaying(std::string_view clip);
    /// Playback speed multiplier; negative reads 0.
    void setSpeed(float speed);
    float speed() const { return speed_; }
    /// The player, built on first use.
    ClipPlayer& player();

    void onFirstUpdate() override;

protected:
    void ensurePlayer() override;
    void advancePlayer(float dt) override;
    const BoneMap* playerBones() const override;
    const Pose* playerPose() const override;

private:
    /// The library name `clip` stands for among the clips of this component, or empty.
    std::string resolve(std::string_view clip) const;

    std::unique_ptr<ClipPlayer> player_;
    float speed_ = 1;
};

}  // namespace gb
