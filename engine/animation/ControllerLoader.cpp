#include "engine/animation/ControllerLoader.h"

#include "engine/animation/detail/JsonReport.h"

#include <fmt/format.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace gb {
namespace {

using animation_detail::JsonReport;
using json = nlohmann::json;

constexpr float kBig = std::numeric_limits<float>::max();

/// A required text field.
bool text(JsonReport& r, const json& obj, const std::string& field, const char* name, std::string& out) {
    if (!obj.contains(name)) {
        r.fault(JsonReport::key(field, name), "missing");
        return false;
    }
    return r.string(obj[name], JsonReport::key(field, name), out);
}

void readParameters(JsonReport& r, const json& list, std::vector<ParameterDef>& out) {
    if (!r.array(list, "parameters")) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string pf = JsonReport::index("parameters", i);
        const json& p = list[i];
        if (!r.object(p, pf)) continue;
        r.onlyKeys(p, pf, {"name", "type", "default"});
        ParameterDef def;
        std::string type;
        if (!text(r, p, pf, "name", def.name) || !text(r, p, pf, "type", type)) continue;
        if (type == "bool")
            def.type = ParameterType::Bool;
        else if (type == "int")
            def.type = ParameterType::Int;
        else if (type == "float")
            def.type = ParameterType::Float;
        else if (type == "trigger")
            def.type = ParameterType::Trigger;
        else {
            r.fault(JsonReport::key(pf, "type"), "expected \"bool\", \"int\", \"float\" or \"trigger\"",
                    p["type"]);
            continue;
        }
        if (p.contains("default")) {
            const std::string df = JsonReport::key(pf, "default");
            const json& d = p["default"];
            if (def.type == ParameterType::Bool || def.type == ParameterType::Trigger) {
                bool b = false;
                if (!r.boolean(d, df, b)) continue;
                def.defaultValue = b ? 1.0f : 0.0f;
            } else if (def.type == ParameterType::Int) {
                int v = 0;
                if (!r.integer(d, df, v)) continue;
                def.defaultValue = static_cast<float>(v);
            } else if (!r.number(d, df, def.defaultValue, -kBig, kBig)) {
                continue;
            }
        }
        out.push_back(std::move(def));
    }
}

void readConditions(JsonReport& r, const json& list, const std::string& field,
                    std::vector<ConditionDef>& out) {
    if (!r.array(list, field)) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string cf = JsonReport::index(field, i);
        const json& c = list[i];
        if (!r.object(c, cf)) continue;
        r.onlyKeys(c, cf, {"param", "op", "value"});
        ConditionDef def;
        std::string op;
        if (!text(r, c, cf, "param", def.parameter) || !text(r, c, cf, "op", op)) continue;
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
            r.fault(
                JsonReport::key(cf, "op"),
                "expected \"true\", \"false\", \"set\", \"equals\", \"notEquals\", \"greater\" or \"less\"",
                c["op"]);
            continue;
        }
        const std::string vf = JsonReport::key(cf, "value");
        if (!needsValue) {
            if (c.contains("value")) r.fault(vf, fmt::format("\"{}\" takes no value", op), c["value"]);
        } else if (!c.contains("value")) {
            r.fault(vf, "missing");
            continue;
        } else if (def.op == ConditionOp::Equals || def.op == ConditionOp::NotEquals) {
            int v = 0;
            if (!r.integer(c["value"], vf, v)) continue;
            def.value = static_cast<float>(v);
        } else if (!r.number(c["value"], vf, def.value, -kBig, kBig)) {
            continue;
        }
        out.push_back(std::move(def));
    }
}

void readLayer(JsonReport& r, const json& l, const std::string& lf, LayerDef& layer) {
    r.onlyKeys(l, lf, {"name", "default", "weight", "mask", "states", "transitions"});
    if (l.contains("name")) r.string(l["name"], JsonReport::key(lf, "name"), layer.name);
    if (l.contains("default")) r.string(l["default"], JsonReport::key(lf, "default"), layer.defaultState);
    if (l.contains("weight")) r.number(l["weight"], JsonReport::key(lf, "weight"), layer.weight, 0, 1);
    if (l.contains("mask") && r.array(l["mask"], JsonReport::key(lf, "mask"))) {
        for (std::size_t i = 0; i < l["mask"].size(); ++i) {
            std::string bone;
            if (r.string(l["mask"][i], JsonReport::index(JsonReport::key(lf, "mask"), i), bone))
                layer.mask.push_back(bone);
        }
    }
    const std::string sf = JsonReport::key(lf, "states");
    if (!l.contains("states")) {
        r.fault(sf, "missing");
    } else if (r.array(l["states"], sf)) {
        for (std::size_t i = 0; i < l["states"].size(); ++i) {
            const std::string f = JsonReport::index(sf, i);
            const json& s = l["states"][i];
            if (!r.object(s, f)) continue;
            r.onlyKeys(s, f, {"name", "clip", "speed"});
            StateDef def;
            if (!text(r, s, f, "name", def.name) || !text(r, s, f, "clip", def.clip)) continue;
            if (s.contains("speed") && !r.number(s["speed"], JsonReport::key(f, "speed"), def.speed, 0, kBig))
                continue;
            layer.states.push_back(std::move(def));
        }
    }
    const std::string tf = JsonReport::key(lf, "transitions");
    if (l.contains("transitions") && r.array(l["transitions"], tf)) {
        for (std::size_t i = 0; i < l["transitions"].size(); ++i) {
            const std::string f = JsonReport::index(tf, i);
            const json& t = l["transitions"][i];
            if (!r.object(t, f)) continue;
            r.onlyKeys(t, f, {"from", "to", "conditions", "exitTime", "duration"});
            TransitionDef def;
            if (!text(r, t, f, "from", def.from) || !text(r, t, f, "to", def.to)) continue;
            if (t.contains("duration") &&
                !r.number(t["duration"], JsonReport::key(f, "duration"), def.duration, 0, kBig))
                continue;
            if (t.contains("exitTime")) {
                float e = 0;
                if (!r.number(t["exitTime"], JsonReport::key(f, "exitTime"), e, 0, kBig)) continue;
                def.exitTime = e;
            }
            if (t.contains("conditions"))
                readConditions(r, t["conditions"], JsonReport::key(f, "conditions"), def.conditions);
            layer.transitions.push_back(std::move(def));
        }
    }
}

}  // namespace

std::shared_ptr<AnimatorController> ControllerLoader::parse(std::string_view text, const std::string& file,
                                                            std::string name,
                                                            std::vector<std::string>& errors) {
    auto empty = std::make_shared<AnimatorController>();
    empty->name = name;

    JsonReport r(file, errors);
    json root;
    if (!r.parse(text, root) || !r.object(root, "")) return empty;
    r.onlyKeys(root, "", {"parameters", "layers"});

    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    if (root.contains("parameters")) readParameters(r, root["parameters"], controller->parameters);
    if (!root.contains("layers")) {
        r.fault("layers", "missing");
    } else if (r.array(root["layers"], "layers")) {
        for (std::size_t i = 0; i < root["layers"].size(); ++i) {
            const std::string lf = JsonReport::index("layers", i);
            if (!r.object(root["layers"][i], lf)) continue;
            LayerDef layer;
            readLayer(r, root["layers"][i], lf, layer);
            controller->layers.push_back(std::move(layer));
        }
    }
    if (!r.ok()) return empty;

    // References (states, parameters, condition types) are checked on the whole; the messages carry the
    // field paths already, so only the file is added.
    std::vector<std::string> faults;
    if (!controller->validate(faults)) {
        for (const std::string& f : faults) errors.push_back(fmt::format("{}: {}", file, f));
        return empty;
    }
    return controller;
}

std::shared_ptr<AnimatorController> ControllerLoader::load(const std::filesystem::path& file,
                                                           std::string name,
                                                           std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(fmt::format("{}: cannot be read", file.string()));
        auto empty = std::make_shared<AnimatorController>();
        empty->name = std::move(name);
        return empty;
    }
    std::ostringstream textStream;
    textStream << in.rdbuf();
    return parse(textStream.str(), file.string(), std::move(name), errors);
}

}  // namespace gb
