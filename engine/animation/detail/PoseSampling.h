#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Pose.h"

#include <vector>

namespace gb::animation_detail {

/// Samples bone `bone` of a player's bone table from `clip`, whose tracks are matched to bones by `binding`.
/// `rate` turns clip seconds into game seconds (state speed × player speed) for the velocities.
inline BonePose sampleBone(const AnimationClip& clip, const std::vector<int>& binding, std::size_t bone,
                           double clipTime, float rate) {
    BonePose out;
    const int track = bone < binding.size() ? binding[bone] : -1;
    if (track < 0) return out;
    const BoneSample s = clip.sample(track, clipTime);
    out.animated = s.hasRotation;
    out.hasPosition = s.hasPosition;
    if (s.hasRotation) {
        out.rotation = s.rotation;
        out.angularVelocity = s.angularVelocity * rate;
    }
    if (s.hasPosition) {
        out.position = s.position;
        out.velocity = s.velocity * rate;
    }
    return out;
}

}  // namespace gb::animation_detail
