/*
 * Turns a clip's keyframes into bone poses with velocities, and reports the events that playback
 * passes. sortKeys has to run once the keys are filled in, because the key search relies on time
 * order and the cached turns on final key positions. After that, wrapTime folds a playback time
 * into the clip, and sample finds the surrounding keys with locate, shapes the fraction with ease
 * and blends. reachedEvents takes unwrapped playback times instead, so that it can tell one loop
 * pass from the next.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/detail/RotationMath.h"

#include <algorithm>
#include <cmath>

namespace gb {
namespace {

using animation_detail::parentFrameDelta;
using animation_detail::stepAlong;

/// Where a clip time falls among the keys: between keys `from` and `to`, a fraction `u` of the way,
/// on a segment `duration` seconds long. `from == to` means the value is held.
struct Segment {
    std::size_t from = 0;
    std::size_t to = 0;
    double u = 0;
    double duration = 0;
};

// Needs at least one key, sorted by time. A time outside the keys blends from the last key to the
// first in a looping clip, and otherwise holds the nearest end key.
template <class Key>
Segment locate(const std::vector<Key>& keys, double t, bool loop, double length) {
    const std::size_t n = keys.size();
    if (n == 1) return {};
    const double first = keys.front().time;
    const double last = keys.back().time;
    if (t >= first && t <= last) {
        auto it = std::upper_bound(keys.begin(), keys.end(), t,
                                   [](double value, const Key& k) { return value < k.time; });
        std::size_t i = static_cast<std::size_t>(it - keys.begin());
        // upper_bound gives the first key after `t`, so the segment starts one before it. At the
        // last key's own time it gives the end, and the clamp picks the final segment with u = 1
        // instead of reading past the keys.
        i = std::clamp<std::size_t>(i, 1, n - 1) - 1;
        const double d = keys[i + 1].time - keys[i].time;
        return {i, i + 1, d > 0 ? (t - keys[i].time) / d : 1.0, d};
    }
    if (loop && length > 0) {
        // The wrap segment runs from the last key round to the first.
        const double d = (length - last) + first;
        if (d <= 0) return {n - 1, n - 1, 0, 0};
        // With length 2 and keys from 0.25 to 1.75 the wrap lasts 0.5: time 1.875 is 0.125 into it
        // (u = 0.25), time 0.125 is 0.375 into it (u = 0.75).
        const double since = t > last ? t - last : t + length - last;
        return {n - 1, 0, std::clamp(since / d, 0.0, 1.0), d};
    }
    const std::size_t hold = t < first ? 0 : n - 1;
    return {hold, hold, 0, 0};
}

/// Eased fraction along a segment and its derivative with respect to the plain fraction.
void ease(KeyInterpolation mode, double u, double& s, double& ds) {
    switch (mode) {
        case KeyInterpolation::Linear:
            s = u;
            ds = 1;
            return;
        case KeyInterpolation::Smooth:
            s = u * u * (3 - 2 * u);
            ds = 6 * u * (1 - u);
            return;
        case KeyInterpolation::Step:
            s = 0;
            ds = 0;
            return;
    }
}

}  // namespace

// The -1 for an unknown bone can go straight to sample, which answers it with an empty sample.
int AnimationClip::trackIndex(std::string_view bone) const {
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].bone == bone) return static_cast<int>(i);
    return -1;
}

double AnimationClip::wrapTime(double playbackTime) const {
    // Also keeps a zero length away from fmod, which would return NaN.
    if (length <= 0) return 0;
    if (loop) {
        double t = std::fmod(playbackTime, static_cast<double>(length));
        // fmod keeps the sign of its input: with length 2, time -0.5 stays -0.5 and becomes 1.5
        // here.
        if (t < 0) t += length;
        return t;
    }
    return std::clamp(playbackTime, 0.0, static_cast<double>(length));
}

BoneSample AnimationClip::sample(int track, double clipTime) const {
    BoneSample out;
    if (track < 0 || track >= static_cast<int>(tracks.size())) return out;
    const BoneTrack& tr = tracks[static_cast<std::size_t>(track)];

    if (!tr.rotations.empty()) {
        out.hasRotation = true;
        const Segment seg = locate(tr.rotations, clipTime, loop, length);
        const RotationKey& a = tr.rotations[seg.from];
        out.rotation = a.rotation;
        if (seg.from != seg.to) {
            const RotationKey& b = tr.rotations[seg.to];
            double s = 0, ds = 0;
            ease(a.interpolation, seg.u, s, ds);
            const std::size_t t = static_cast<std::size_t>(track);
            // The cached turn is used only while the key counts match; otherwise it is computed on
            // the spot. A rotation changed in place keeps the count, so sortKeys must run again
            // after such an edit.
            const glm::vec3 delta = t < turns_.size() && turns_[t].size() == tr.rotations.size()
                                        ? turns_[t][seg.from]
                                        : parentFrameDelta(a.rotation, b.rotation);
            out.rotation = stepAlong(a.rotation, delta, static_cast<float>(s));
            // Chain rule: `ds` is per unit of fraction, and dividing by the segment's seconds
            // makes it per second. A linear turn of 0.6 over 0.5 s gives 1.2.
            if (seg.duration > 0) out.angularVelocity = delta * static_cast<float>(ds / seg.duration);
        }
    }
    if (!tr.positions.empty()) {
        out.hasPosition = true;
        const Segment seg = locate(tr.positions, clipTime, loop, length);
        const PositionKey& a = tr.positions[seg.from];
        out.position = a.position;
        if (seg.from != seg.to) {
            const PositionKey& b = tr.positions[seg.to];
            double s = 0, ds = 0;
            ease(a.interpolation, seg.u, s, ds);
            const glm::vec3 delta = b.position - a.position;
            out.position = a.position + delta * static_cast<float>(s);
            if (seg.duration > 0) out.velocity = delta * static_cast<float>(ds / seg.duration);
        }
    }
    return out;
}

// The range includes `from` but not `to`, so back-to-back advances report an event on their shared
// boundary once. Results are appended and point into `events`, so they last only until that vector
// changes.
void AnimationClip::reachedEvents(double from, double to, std::vector<ReachedEvent>& out) const {
    if (events.empty() || !(to > from)) return;
    if (!loop || length <= 0) {
        for (const AnimationEvent& e : events)
            if (e.time >= from && e.time < to) out.push_back({static_cast<double>(e.time), &e});
        return;
    }
    // The search starts one pass early for events placed at the very end. With length 2 and from =
    // 4, an event at time 2 is due at 4 as part of pass 1, though 4 itself opens pass 2.
    const double len = length;
    // Pass k covers [k·len, (k+1)·len); an event at exactly `length` belongs to the pass before the boundary.
    long long k = static_cast<long long>(std::floor(from / len)) - 1;
    const long long kEnd = static_cast<long long>(std::floor(to / len));
    // After a huge jump only the latest passes are kept and the older events are dropped, which
    // bounds the work of one call.
    if (kEnd - k + 1 > kMaxEventPassesPerAdvance) k = kEnd - kMaxEventPassesPerAdvance + 1;
    for (; k <= kEnd; ++k) {
        const double base = static_cast<double>(k) * len;
        for (const AnimationEvent& e : events) {
            const double when = base + e.time;
            if (when >= from && when < to) out.push_back({when, &e});
        }
    }
}

// Keys with equal times keep the order they were added in.
void AnimationClip::sortKeys() {
    for (BoneTrack& t : tracks) {
        std::stable_sort(t.rotations.begin(), t.rotations.end(),
                         [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
        std::stable_sort(t.positions.begin(), t.positions.end(),
                         [](const PositionKey& a, const PositionKey& b) { return a.time < b.time; });
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    turns_.assign(tracks.size(), {});
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const std::vector<RotationKey>& keys = tracks[t].rotations;
        std::vector<glm::vec3>& turns = turns_[t];
        turns.reserve(keys.size());
        // Entry i is the turn from key i to the next, and the last entry leads back to key 0, so
        // the wrap segment can also be looked up by its `from` key.
        for (std::size_t i = 0; i < keys.size(); ++i)
            turns.push_back(parentFrameDelta(keys[i].rotation, keys[(i + 1) % keys.size()].rotation));
    }
}

}  // namespace gb
