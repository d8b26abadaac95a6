/*
 * Builds an AnimatorController from JSON in two passes. The first reads field by field: each
 * helper notes the fault count, reads a list entry and adds it only if the count has not moved.
 * The second hands the assembled controller to its own validate(), and runs only if the first
 * found nothing wrong. Faults collect in the reader on the way, so reading goes on after a bad
 * entry. At the end they are copied to the caller's list, and a single one is enough to swap the
 * result for an empty controller that keeps just its name.
 */
#include "engine/animation/ControllerLoader.h"

#include "engine/core/ContentFile.h"

#include <fmt/format.h>

#include <limits>

namespace gb {
namespace {

// Used as a limit where any finite float will do, so a range from 0 to kBig means just "not
// negative".
constexpr float kBig = std::numeric_limits<float>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();
constexpr int kMaxInt = std::numeric_limits<int>::max();

/// Whether no fault was added since `before`; an entry with a fault is left out.
bool clean(const ContentReader& r, std::size_t before) {
    // Relies on child readers counting into the same total as their parent: readLayer() compares
    // counts on the mask list after reading one of its elements.
    return r.faultCount() == before;
}

/// A required text that must not be empty.
std::string text(const ContentReader& r, std::string_view field) {
    const std::size_t before = r.faultCount();
    std::string out = r.string(field);
    // If r.string() has already reported a fault, the emptiness test is skipped, so one bad field
    // does not get two messages.
    if (clean(r, before) && out.empty()) r.fault(field, "must not be an empty text");
    return out;
}

void readParameters(const ContentReader& list, std::vector<ParameterDef>& out) {
    if (!list.expectList()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader p = list.at(i);
        if (!p.expectObject()) continue;
        const std::size_t before = p.faultCount();
        p.onlyFields({"name", "type", "default"});
        ParameterDef def;
        def.name = text(p, "name");
        const std::string type = text(p, "type");
        // The type decides how "default" is read, so an entry without a usable name and type goes
        // no further.
        if (!clean(p, before)) continue;
        if (type == "bool")
            def.type = ParameterType::Bool;
        else if (type == "int")
            def.type = ParameterType::Int;
        else if (type == "float")
            def.type = ParameterType::Float;
        else if (type == "trigger")
            def.type = ParameterType::Trigger;
        else {
            p.fault("type", fmt::format("expected \"bool\", \"int\", \"float\" or \"trigger\", not {}",
                                        ContentReader::shown(p.child("type").json())));
            continue;
        }
        // Defaults share one float field whatever the type: true becomes 1.0 and false 0.0, also
        // for triggers, and an int 3 becomes 3.0. Without "default" the value that ParameterDef
        // starts with stays.
        if (p.has("default")) {
            if (def.type == ParameterType::Bool || def.type == ParameterType::Trigger)
                def.defaultValue = p.boolean("default") ? 1.0f : 0.0f;
            else if (def.type == ParameterType::Int)
                def.defaultValue = static_cast<float>(p.integer("default", kMinInt, kMaxInt));
            else
                def.defaultValue = p.number("default", -kBig, kBig);
        }
        if (clean(p, before)) out.push_back(std::move(def));
    }
}

// Faults found here also move the caller's count: readLayer() drops a transition if one of its
// conditions was bad, rather than keep it with fewer conditions than the file asked for.
void readConditions(const ContentReader& list, std::vector<ConditionDef>& out) {
    if (!list.expectList()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader c = list.at(i);
        if (!c.expectObject()) continue;
        const std::size_t before = c.faultCount();
        c.onlyFields({"param", "op", "value"});
        ConditionDef def;
        def.parameter = text(c, "param");
        const std::string op = text(c, "op");
        if (!clean(c, before)) continue;
        // Cleared below by the three ops that test a flag and need no operand.
        bool needsValue = true;
        if (op == "true")
            def.op = ConditionOp::IsTrue, needsValue = false;
        else if (op == "false")
            def.op = ConditionOp::IsFalse, needsValue = false;
        else if (op == "set")
            def.op = ConditionOp::TriggerSet, needsValue = false;
        else if (op == "equals")
            def.op = ConditionOp::Equals;
        else if (op == "notEquals")
            def.op = ConditionOp::NotEquals;
        else if (op == "greater")
            def.op = ConditionOp::Greater;
        else if (op == "less")
            def.op = ConditionOp::Less;
        else {
            c.fault("op",
                    fmt::format(
                        "expected \"true\", \"false\", \"set\", \"equals\", \"notEquals\", \"greater\" or "
                        "\"less\", not {}",
                        ContentReader::shown(c.child("op").json())));
            continue;
        }
        // A value on such an op is a fault and is not ignored, so {"op": "set", "value": 1} leaves
        // the condition out.
        if (!needsValue) {
            if (c.has("value"))
                c.fault("value", fmt::format("\"{}\" takes no value, not {}", op,
                                             ContentReader::shown(c.child("value").json())));
        } else if (def.op == ConditionOp::Equals || def.op == ConditionOp::NotEquals) {
            // Equality is read with a whole number, while "greater" and "less" also take
            // fractions.
            def.value = static_cast<float>(c.integer("value", kMinInt, kMaxInt));
        } else {
            def.value = c.number("value", -kBig, kBig);
        }
        if (clean(c, before)) out.push_back(std::move(def));
    }
}

void readLayer(const ContentReader& l, LayerDef& layer) {
    l.onlyFields({"name", "default", "weight", "mask", "states", "transitions"});
    // Name and default state are optional but must not be empty once present; left out, the
    // LayerDef keeps its initial ones.
    if (l.has("name")) layer.name = text(l, "name");
    if (l.has("default")) layer.defaultState = text(l, "default");
    layer.weight = l.numberOr("weight", layer.weight, 0, 1);
    if (l.has("mask")) {
        const ContentReader mask = l.child("mask");
        if (mask.expectList())
            for (std::size_t i = 0; i < mask.size(); ++i) {
                const std::size_t before = mask.faultCount();
                // The empty field name addresses the list element itself, which is a plain text
                // and not an object.
                std::string bone = text(mask.at(i), "");
                if (clean(mask, before)) layer.mask.push_back(std::move(bone));
            }
    }
    const ContentReader states = l.child("states");
    if (states.present() && states.expectList()) {
        for (std::size_t i = 0; i < states.size(); ++i) {
            const ContentReader s = states.at(i);
            if (!s.expectObject()) continue;
            const std::size_t before = s.faultCount();
            s.onlyFields({"name", "clip", "speed"});
            StateDef def;
            def.name = text(s, "name");
            def.clip = text(s, "clip");
            def.speed = s.numberOr("speed", def.speed, 0, kBig);
            if (clean(s, before)) layer.states.push_back(std::move(def));
        }
    }
    if (l.has("transitions")) {
        const ContentReader transitions = l.child("transitions");
        if (!transitions.expectList()) return;
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const ContentReader t = transitions.at(i);
            if (!t.expectObject()) continue;
            const std::size_t before = t.faultCount();
            t.onlyFields({"from", "to", "conditions", "exitTime", "duration"});
            TransitionDef def;
            def.from = text(t, "from");
            def.to = text(t, "to");
            // With "from" or "to" unusable the rest of the transition is not read, so faults in
            // its conditions show only once these two are right.
            if (!clean(t, before)) continue;
            def.duration = t.numberOr("duration", def.duration, 0, kBig);
            if (t.has("exitTime")) def.exitTime = t.number("exitTime", 0, kBig);
            if (t.has("conditions")) readConditions(t.child("conditions"), def.conditions);
            if (clean(t, before)) layer.transitions.push_back(std::move(def));
        }
    }
}

std::shared_ptr<AnimatorController> readController(const ContentReader& root, std::string name,
                                                   std::vector<std::string>& errors) {
    // Named before `name` is moved into the real controller below, so the fallback carries the
    // name too.
    auto empty = std::make_shared<AnimatorController>();
    empty->name = name;
    // Each return passes through here once; a second call would list the faults twice. Because
    // root.ok() is tested this late, faults added by validation also lead to the empty controller.
    const auto done = [&](std::shared_ptr<AnimatorController> controller) {
        errors.insert(errors.end(), root.faults().begin(), root.faults().end());
        return root.ok() ? controller : empty;
    };
    if (!root.ok() || !root.expectObject()) return done(empty);
    root.onlyFields({"parameters", "layers"});

    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    if (root.has("parameters")) readParameters(root.child("parameters"), controller->parameters);
    const ContentReader layers = root.child("layers");
    if (layers.present() && layers.expectList()) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const ContentReader l = layers.at(i);
            if (!l.expectObject()) continue;
            LayerDef layer;
            readLayer(l, layer);
            // A layer is kept even if some of its fields had faults, since the root.ok() test
            // below then discards the whole controller.
            controller->layers.push_back(std::move(layer));
        }
    }
    // Entries with faults were left out above, so validating now would add misleading messages,
    // such as a transition naming a state that is missing only because its speed was out of range.
    if (!root.ok()) return done(empty);

    // References (states, parameters, condition types) are checked on the whole; each message starts
    // with the field it is about.
    std::vector<std::string> faults;
    if (!controller->validate(faults)) {
        for (const std::string& f : faults) {
            // Splits at the first ": ", so "a.b: not found" becomes field "a.b" and text "not
            // found". A message without that separator is reported with an empty field.
            const std::size_t colon = f.find(": ");
            if (colon == std::string::npos)
                root.fault("", f);
            else
                root.fault(std::string_view(f).substr(0, colon), std::string_view(f).substr(colon + 2));
        }
    }
    return done(controller);
}

}  // namespace

// Differs from load() only in where the reader gets its text.
std::shared_ptr<AnimatorController> ControllerLoader::parse(std::string_view text, const std::string& file,
                                                            std::string name,
                                                            std::vector<std::string>& errors) {
    return readController(ContentReader::parse(text, file), std::move(name), errors);
}

// The path itself serves as the source name in messages.
std::shared_ptr<AnimatorController> ControllerLoader::load(const std::filesystem::path& file,
                                                           std::string name,
                                                           std::vector<std::string>& errors) {
    return readController(ContentReader::load(file, file.string()), std::move(name), errors);
}

}  // namespace gb
