#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gb {

/// The kinds of animator parameter.
enum class ParameterType { Bool, Int, Float, Trigger };
/// The name of a parameter type as data files and log lines spell it ("bool", "int" …).
const char* parameterTypeName(ParameterType t);

/// A named parameter of a controller with its starting value (bools and triggers: non-zero is set).
struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0;
};

/// How a transition condition tests its parameter.
enum class ConditionOp {
    IsTrue,     ///< Bool set.
    IsFalse,    ///< Bool clear.
    Equals,     ///< Int equal to `value`.
    NotEquals,  ///< Int different from `value`.
    Greater,    ///< Int or float above `value`.
    Less,       ///< Int or float below `value`.
    TriggerSet  ///< Trigger set; taking the transition consumes it.
};

/// One test a transition needs to pass.
struct ConditionDef {
    std::string parameter;
    ConditionOp op = ConditionOp::IsTrue;
    float value = 0;
};

/// A state: a clip played at a speed.
struct StateDef {
    std::string name;
    std::string clip;  ///< Clip name in the animation library.
    float speed = 1;
};

/// A move from one state (or from any state) to another when all conditions hold, cross-fading over
/// `duration` seconds of animator time.
struct TransitionDef {
    std::string from;  ///< State name, or `kAnyState`.
    std::string to;
    std::vector<ConditionDef> conditions;
    /// When set, the transition waits until the source state has played this many passes of its clip
    /// (0.5 = half of it, 1 = all of it); with no conditions it is then taken at once.
    std::optional<float> exitTime;
    float duration = 0;
};

/// One state machine. Layers after the first override the layers below on their `mask` bones
/// (all bones when the mask is empty) with `weight`.
struct LayerDef {
    std::string name;
    std::string defaultState;  ///< Empty: the first state.
    float weight = 1;
    std::vector<std::string> mask;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
};

/// The data of an animator: parameters, layers, states and transitions, as authored in content.
struct AnimatorController {
    /// The `from` of a transition that may be taken from whatever state is playing.
    static constexpr const char* kAnyState = "any";

    std::string name;
    std::vector<ParameterDef> parameters;
    std::vector<LayerDef> layers;

    /// Checks names and references (unknown states or parameters, duplicates, conditions that do not fit
    /// their parameter's type); appends one message per fault, each naming the field. True when none.
    bool validate(std::vector<std::string>& errors) const;
};

}  // namespace gb
