#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/detail/RotationMath.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gb::test {

/// A clip with one rotation track per listed bone.
inline std::shared_ptr<AnimationClip> makeClip(std::string name, float length, bool loop,
                                               std::vector<BoneTrack> tracks,
                                               std::vector<AnimationEvent> events = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->tracks = std::move(tracks);
    c->events = std::move(events);
    c->sortKeys();
    return c;
}

/// A track holding one rotation (Euler degrees) for the whole clip.
inline BoneTrack still(std::string bone, glm::vec3 eulerDeg) {
    return BoneTrack{std::move(bone), {RotationKey{0, math::euler(eulerDeg), KeyInterpolation::Linear}}, {}};
}

/// Angle in degrees between two rotations, either sign of the quaternion.
inline float degreesApart(glm::quat a, glm::quat b) {
    return math::angleBetween(a, b);
}

/// Angular velocity (rad/s, parent frame) from two nearby rotations, for checking analytic rates.
inline glm::vec3 finiteRate(glm::quat before, glm::quat after, double h) {
    return animation_detail::parentFrameDelta(before, after) / static_cast<float>(h);
}

/// Captured log lines that contain `text`.
inline std::size_t linesContaining(const Log& log, std::string_view text) {
    std::size_t n = 0;
    for (const LogLine& l : log.captured())
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace gb::test
