#pragma once

#include "engine/animation/AnimationEvent.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace gb {

/// How a key moves on to the next one.
enum class KeyInterpolation {
    Linear,  ///< Constant angular speed (slerp); positions move at constant speed.
    Smooth,  ///< Eases out of this key and into the next: zero velocity at both ends of the segment.
    Step,    ///< Holds this key's value until the next key.
};

/// A bone's local rotation (bone frame to parent frame) at a clip time.
struct RotationKey {
    float time = 0;
    glm::quat rotation{1, 0, 0, 0};
    KeyInterpolation interpolation = KeyInterpolation::Linear;
};

/// A bone's local position at a clip time.
struct PositionKey {
    float time = 0;
    glm::vec3 position{0};
    KeyInterpolation interpolation = KeyInterpolation::Linear;
};

/// The keys of one bone, each list sorted by strictly increasing time; either list may be empty.
struct BoneTrack {
    std::string bone;
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;
};

/// What a clip says about one bone at one time. Velocities are per clip second, in the bone's parent frame.
struct BoneSample {
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 angularVelocity{0};  ///< rad/s: d(rotation)/dt = ½ · ω · rotation.
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    bool hasRotation = false;
    bool hasPosition = false;
};

/// An event whose time was reached, with the unwrapped clip time at which it was reached.
struct ReachedEvent {
    double when = 0;
    const AnimationEvent* event = nullptr;
};

/// A keyframed animation of bone rotations (and optionally positions) with events, as authored in content.
/// A looping clip interpolates from its last key round to its first, so a cycle need not repeat its first
/// key.
class AnimationClip {
public:
    /// The most passes of one looping clip that a single advance reports events for; only a clip far shorter
    /// than a frame reaches it.
    static constexpr int kMaxEventPassesPerAdvance = 64;

    std::string name;
    float length = 0;  ///< Seconds; an empty fallback clip has 0.
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEvent> events;  ///< Sorted by time.

    /// Index of the track of `bone`, or −1.
    int trackIndex(std::string_view bone) const;
    /// Clip time for an unwrapped playback time: wrapped into [0, length) when looping, clamped otherwise.
    double wrapTime(double playbackTime) const;
    /// Samples track `track` at clip time `clipTime` (already wrapped).
    BoneSample sample(int track, double clipTime) const;
    /// Appends the events reached while playback moves over [from, to) in unwrapped clip time, in time order,
    /// once per loop pass. Nothing when `to <= from`.
    void reachedEvents(double from, double to, std::vector<ReachedEvent>& out) const;
    /// Sorts keys and events by time and works out the turn of every rotation segment once, so that sampling
    /// does not; call after building or changing a clip's keys by hand (the loader calls it).
    void sortKeys();

private:
    // Per track, per rotation key: the parent-frame turn from that key to the next (the last key's runs
    // round to the first). A track whose list does not match its keys' count is worked out while sampling.
    std::vector<std::vector<glm::vec3>> turns_;
};

}  // namespace gb
