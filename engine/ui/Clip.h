#pragma once

#include "engine/ui/Easing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gb::ui {

/// What a tween track moves on an element.
enum class Channel : std::uint8_t { Scale, Opacity, OffsetX, OffsetY };

/// A value at a time; `ease` shapes the way from the previous key to this one.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    Ease ease = Ease::OutQuad;
};

/// The keys of one channel, in time order.
struct Track {
    Channel channel = Channel::Scale;
    std::vector<Keyframe> keys;

    /// The value at `time`: the first key's before it, the last key's after it.
    float sample(float time) const;
};

/// A named interface tween: a few tracks played together.
struct Clip {
    std::string name;
    std::vector<Track> tracks;
    /// Starts over at the end (a pulse).
    bool loop = false;
    /// Hides the object when it ends (a closing panel).
    bool deactivateAtEnd = false;

    Clip& track(Channel channel, std::vector<Keyframe> keys);
    /// The last key's time over all tracks.
    float duration() const;
    /// The value of `channel` at `time`, if the clip moves it.
    std::optional<float> sample(Channel channel, float time) const;

    /// Panel opening: grows from 0.85 to full size and fades in over 0.2 s.
    static Clip open();
    /// Panel closing: shrinks to 0.85 and fades out over 0.15 s, then hides the panel.
    static Clip close();
    /// Attention pulse: 1 → 1.08 → 1 over 0.8 s, looping.
    static Clip pulse();
    /// A star (or a reward) popping in: scale 0 → 1.2 at 0.18 s → 1 at 0.3 s, fading in over the first 0.1 s.
    static Clip popIn();
    /// The built-in clip of this name ("Open", "Close", "Pulse", "PopIn"), if there is one.
    static std::optional<Clip> builtIn(const std::string& name);
};

}  // namespace gb::ui
