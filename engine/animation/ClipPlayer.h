#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/BoneMap.h"
#include "engine/animation/Pose.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gb {

class Log;

/// Plays one clip at a time, chosen by name from the clips it was given: the simple player for interface,
/// cutscene and prop animations that need no state machine. A looping clip plays until stopped; any other
/// stops on its last frame and holds it. Events follow the same rule as the animator's: each fires once per
/// pass of playback over its time, and an event at the very end of a clip fires as the clip ends.
class ClipPlayer {
public:
    /// Receives an animation event: the operation to call and its argument.
    using EventCallback = std::function<void(std::string_view op, const EventArg& arg)>;

    explicit ClipPlayer(Log* log = nullptr) : log_(log) {}

    /// Makes `clip` playable under its name (replacing a clip of the same name).
    void addClip(std::shared_ptr<const AnimationClip> clip);
    bool hasClip(std::string_view name) const;
    /// Starts the clip `name` from its beginning; false (and one log line per name) when it is unknown.
    bool play(std::string_view name);
    /// Stops playback; the pose holds where it was.
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// Whether the clip `name` is the one playing.
    bool isPlaying(std::string_view name) const { return playing_ && current_ >= 0 && clipName() == name; }
    /// Name of the clip playing or last played; empty before the first `play`.
    const std::string& clipName() const;
    /// Playback time in clip seconds, not wrapped.
    double time() const { return time_; }

    /// Playback speed multiplier; negative reads 0.
    void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    float speed() const { return speed_; }
    /// Where events go; without a callback they are dropped.
    void setEventCallback(EventCallback callback) { onEvent_ = std::move(callback); }

    /// Advances by `dt` seconds of game time.
    void update(float dt);
    /// The pose of the last update or `play`, indexed by `bones()`; velocities are per game second.
    const Pose& pose() const { return pose_; }
    /// The bones of every clip added, in pose order.
    const BoneMap& bones() const { return bones_; }
    /// Pose index of `bone`, or −1.
    int boneIndex(std::string_view bone) const { return bones_.find(bone); }

private:
    struct Entry {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> binding;
    };

    int indexOf(std::string_view name) const;
    void buildPose();

    Log* log_ = nullptr;
    std::vector<Entry> clips_;
    BoneMap bones_;
    Pose pose_;
    int current_ = -1;
    double time_ = 0;
    float speed_ = 1;
    bool playing_ = false;
    bool delivering_ = false;
    EventCallback onEvent_;
    std::unordered_set<std::string> warned_;
};

}  // namespace gb
