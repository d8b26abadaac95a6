/*
 * Checks a controller definition and collects its faults without stopping at the first one.
 * `validate()` checks the parameters and indexes them by name, then goes layer by layer: the
 * states yield a name table, in which the default state and the ends of the transitions are looked
 * up. The helpers share one error list and only append to it, and each message starts with the
 * path of its field, such as `layers[0].transitions[2].to`.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Animator.h"

#include <fmt/format.h>

#include <string_view>
#include <unordered_map>

namespace gb {
namespace {

// Pairs an operator with the parameter types it can test: a Float takes `Greater` but not
// `Equals`, and a Trigger takes `TriggerSet` but not `IsTrue`. An operator without a case here
// falls through to false, so a new one is refused until it is added.
bool opFits(ConditionOp op, ParameterType t) {
    switch (op) {
        case ConditionOp::IsTrue:
        case ConditionOp::IsFalse:
            return t == ParameterType::Bool;
        case ConditionOp::Equals:
        case ConditionOp::NotEquals:
            return t == ParameterType::Int;
        case ConditionOp::Greater:
        case ConditionOp::Less:
            return t == ParameterType::Int || t == ParameterType::Float;
        case ConditionOp::TriggerSet:
            return t == ParameterType::Trigger;
    }
    return false;
}

}  // namespace

const char* parameterTypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Int:
            return "int";
        case ParameterType::Float:
            return "float";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

namespace {

// Names are looked up in tables, not by walking the lists, so a file of thousands of states or conditions
// validates in time proportional to its size.
using ParameterIndex = std::unordered_map<std::string_view, const ParameterDef*>;
/// Each state name with the index of its first state.
using StateIndex = std::unordered_map<std::string_view, std::size_t>;

// Parameters can be set by hash alone, so two names that share a hash are a fault even when the
// names differ.
void checkParameters(const std::vector<ParameterDef>& parameters, std::vector<std::string>& errors) {
    std::unordered_map<std::uint32_t, std::size_t> byHash;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const ParameterDef& p = parameters[i];
        const std::string field = fmt::format("parameters[{}].name", i);
        if (p.name.empty()) {
            errors.push_back(field + ": a parameter needs a name");
            // Unnamed parameters stay out of the hash table; otherwise the second one would also
            // be reported as a duplicate of the first.
            continue;
        }
        // `emplace` keeps the first entry: with one name at 0, 2 and 5, both 2 and 5 are compared
        // with 0.
        auto [it, fresh] = byHash.emplace(Animator::stringToHash(p.name), i);
        if (!fresh) {
            const std::string& other = parameters[it->second].name;
            errors.push_back(other == p.name
                                 ? fmt::format("{}: duplicate parameter \"{}\"", field, p.name)
                                 : fmt::format("{}: \"{}\" has the same hash as \"{}\"; rename one", field,
                                               p.name, other));
        }
    }
}

/// The layer's states by name; a later state of a taken name is told once, naming the first one.
StateIndex checkStates(const LayerDef& layer, const std::string& lf, std::vector<std::string>& errors) {
    // The keys are views into the names in `layer.states`, so the index must not outlive the layer
    // or a change to its states.
    StateIndex firstByName;
    for (std::size_t si = 0; si < layer.states.size(); ++si) {
        const StateDef& s = layer.states[si];
        const std::string sf = fmt::format("{}.states[{}]", lf, si);
        if (s.name.empty() || s.name == AnimatorController::kAnyState)
            errors.push_back(fmt::format("{}.name: \"{}\" cannot name a state", sf, s.name));
        // Empty and reserved names are entered as well, so a transition to such a state does not
        // add an unknown-state message to the one above.
        const auto [first, fresh] = firstByName.emplace(s.name, si);
        if (!fresh && !s.name.empty())
            errors.push_back(fmt::format("{}.name: duplicate state \"{}\" (first at {}.states[{}])", sf,
                                         s.name, lf, first->second));
        // The negated `>=` also catches NaN, which `s.speed < 0` would let pass. The checks of
        // duration, exit time and layer weight take the same form for that reason.
        if (!(s.speed >= 0)) errors.push_back(fmt::format("{}.speed: {} is negative", sf, s.speed));
    }
    return firstByName;
}

void checkTransition(const TransitionDef& t, const std::string& tf, const StateIndex& states,
                     const ParameterIndex& parameters, std::vector<std::string>& errors) {
    const bool fromAny = t.from == AnimatorController::kAnyState;
    if (!fromAny && !states.count(t.from))
        errors.push_back(fmt::format("{}.from: unknown state \"{}\"", tf, t.from));
    if (!states.count(t.to)) errors.push_back(fmt::format("{}.to: unknown state \"{}\"", tf, t.to));
    if (!(t.duration >= 0)) errors.push_back(fmt::format("{}.duration: {} is negative", tf, t.duration));
    if (t.exitTime && !(*t.exitTime >= 0))
        errors.push_back(fmt::format("{}.exitTime: {} is negative", tf, *t.exitTime));
    // An exit time alone is enough for a transition with a named source, but not for one from any
    // state: with exit time 1 and no conditions, from "idle" passes and from "any" is a fault.
    if (fromAny && t.conditions.empty())
        errors.push_back(tf + ".conditions: a transition from any state needs a condition");
    else if (t.conditions.empty() && !t.exitTime)
        errors.push_back(tf + ".conditions: a transition needs a condition or an exit time");
    for (std::size_t ci = 0; ci < t.conditions.size(); ++ci) {
        const ConditionDef& c = t.conditions[ci];
        const std::string cf = fmt::format("{}.conditions[{}]", tf, ci);
        const auto found = parameters.find(c.parameter);
        const ParameterDef* p = found == parameters.end() ? nullptr : found->second;
        // The type is checked only for a known parameter, so `p` is not null when its type and
        // name are read.
        if (!p)
            errors.push_back(fmt::format("{}.param: unknown parameter \"{}\"", cf, c.parameter));
        else if (!opFits(c.op, p->type))
            errors.push_back(fmt::format("{}.op: does not fit the {} parameter \"{}\"", cf,
                                         parameterTypeName(p->type), p->name));
    }
}

}  // namespace

bool AnimatorController::validate(std::vector<std::string>& errors) const {
    // Messages already in the list do not count against this controller: with 3 on entry and 3 at
    // the end the result is true.
    const std::size_t before = errors.size();
    checkParameters(parameters, errors);
    ParameterIndex byName;
    // For a duplicated name the first definition stays, so conditions are checked against its
    // type. The table points into `parameters`, which must not change while it is in use.
    for (const ParameterDef& p : parameters) byName.emplace(p.name, &p);

    if (layers.empty()) errors.push_back("layers: a controller needs at least one layer");
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const LayerDef& layer = layers[li];
        const std::string lf = fmt::format("layers[{}]", li);
        if (layer.states.empty()) errors.push_back(lf + ".states: a layer needs at least one state");
        if (!(layer.weight >= 0 && layer.weight <= 1))
            errors.push_back(fmt::format("{}.weight: {} is outside 0 … 1", lf, layer.weight));
        const StateIndex states = checkStates(layer, lf, errors);
        if (!layer.defaultState.empty() && !states.count(layer.defaultState))
            errors.push_back(fmt::format("{}.default: unknown state \"{}\"", lf, layer.defaultState));
        for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti)
            checkTransition(layer.transitions[ti], fmt::format("{}.transitions[{}]", lf, ti), states, byName,
                            errors);
    }
    return errors.size() == before;
}

}  // namespace gb
