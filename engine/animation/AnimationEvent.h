#pragma once

#include <string>

namespace gb {

/// The optional argument an animation event passes to the operation it calls.
struct EventArg {
    enum class Kind { None, String, Int, Float };

    Kind kind = Kind::None;
    std::string text;
    int integer = 0;
    float number = 0;

    static EventArg none() { return {}; }
    static EventArg ofString(std::string s) { return {Kind::String, std::move(s), 0, 0}; }
    static EventArg ofInt(int v) { return {Kind::Int, {}, v, 0}; }
    static EventArg ofFloat(float v) { return {Kind::Float, {}, 0, v}; }

    bool operator==(const EventArg&) const = default;
};

/// A call placed in a clip: when playback passes `time` (clip seconds), the owner's operation `op` runs.
struct AnimationEvent {
    float time = 0;
    std::string op;
    EventArg arg;
};

}  // namespace gb
