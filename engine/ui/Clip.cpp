/*
 * Evaluates keyframe tracks and supplies the built-in clips. Clip::track() sorts the keys it is
 * given, and both Track::sample() and Clip::duration() rely on that order, so keys added to a
 * track directly must already be sorted.
 */
#include "engine/ui/Clip.h"

#include <algorithm>

namespace gb::ui {

float Track::sample(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        // The first key later than `time` closes the segment, and its ease shapes it. PopIn's
        // opacity at 0.05 s lies halfway between 0 at 0 s and 1 at 0.1 s, and linear easing gives
        // 0.5.
        if (time < b.time) {
            const float span = b.time - a.time;
            const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * ease(b.ease, t);
        }
    }
    return keys.back().value;
}

Clip& Clip::track(Channel channel, std::vector<Keyframe> keys) {
    std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({channel, std::move(keys)});
    return *this;
}

float Clip::duration() const {
    float d = 0.0f;
    for (const auto& t : tracks)
        if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    return d;
}

std::optional<float> Clip::sample(Channel channel, float time) const {
    // The first track of a channel wins; a second one for it is ignored. An empty result means the
    // clip leaves the channel alone, which differs from a value of 0.
    for (const auto& t : tracks)
        if (t.channel == channel) return t.sample(time);
    return std::nullopt;
}

Clip Clip::open() {
    Clip c;
    c.name = "Open";
    c.track(Channel::Scale, {{0.0f, 0.85f}, {0.2f, 1.0f, Ease::OutBack}});
    c.track(Channel::Opacity, {{0.0f, 0.0f}, {0.2f, 1.0f, Ease::OutQuad}});
    return c;
}

Clip Clip::close() {
    Clip c;
    c.name = "Close";
    c.deactivateAtEnd = true;
    c.track(Channel::Scale, {{0.0f, 1.0f}, {0.15f, 0.85f, Ease::InQuad}});
    c.track(Channel::Opacity, {{0.0f, 1.0f}, {0.15f, 0.0f, Ease::InQuad}});
    return c;
}

Clip Clip::pulse() {
    Clip c;
    c.name = "Pulse";
    c.loop = true;
    // First and last values match, so the loop restarts without a jump.
    c.track(Channel::Scale, {{0.0f, 1.0f}, {0.4f, 1.08f, Ease::InOutQuad}, {0.8f, 1.0f, Ease::InOutQuad}});
    return c;
}

Clip Clip::popIn() {
    Clip c;
    c.name = "PopIn";
    c.track(Channel::Scale, {{0.0f, 0.0f}, {0.18f, 1.2f, Ease::OutQuad}, {0.3f, 1.0f, Ease::InOutQuad}});
    c.track(Channel::Opacity, {{0.0f, 0.0f}, {0.1f, 1.0f, Ease::Linear}});
    return c;
}

std::optional<Clip> Clip::builtIn(const std::string& name) {
    if (name == "Open") return open();
    if (name == "Close") return close();
    if (name == "Pulse") return pulse();
    if (name == "PopIn") return popIn();
    return std::nullopt;
}

}  // namespace gb::ui
