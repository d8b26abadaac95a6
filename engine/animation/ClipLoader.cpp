#include "engine/animation/ClipLoader.h"

#include "engine/animation/detail/JsonReport.h"
#include "engine/core/MathUtil.h"

#include <fmt/format.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace gb {
namespace {

using animation_detail::JsonReport;
using json = nlohmann::json;

constexpr float kMaxLength = 3600.0f;

bool readInterpolation(JsonReport& r, const json& key, const std::string& field, KeyInterpolation& out) {
    auto it = key.find("interp");
    if (it == key.end()) return true;
    std::string mode;
    if (!r.string(*it, JsonReport::key(field, "interp"), mode)) return false;
    if (mode == "linear")
        out = KeyInterpolation::Linear;
    else if (mode == "smooth")
        out = KeyInterpolation::Smooth;
    else if (mode == "step")
        out = KeyInterpolation::Step;
    else {
        r.fault(JsonReport::key(field, "interp"), "expected \"linear\", \"smooth\" or \"step\"", *it);
        return false;
    }
    return true;
}

/// Reads "t" of a key or event and checks it lies in the clip and after the previous one.
bool readTime(JsonReport& r, const json& obj, const std::string& field, float length, float previous,
              bool strictlyAfter, float& out) {
    auto it = obj.find("t");
    if (it == obj.end()) {
        r.fault(JsonReport::key(field, "t"), "missing");
        return false;
    }
    if (!r.number(*it, JsonReport::key(field, "t"), out, 0, length)) return false;
    if (strictlyAfter ? !(out > previous) : !(out >= previous)) {
        r.fault(JsonReport::key(field, "t"), fmt::format("must come after the previous time {}", previous),
                *it);
        return false;
    }
    return true;
}

void readRotationKeys(JsonReport& r, const json& list, const std::string& field, float length,
                      std::vector<RotationKey>& out) {
    if (!r.array(list, field)) return;
    float previous = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string kf = JsonReport::index(field, i);
        const json& k = list[i];
        if (!r.object(k, kf)) continue;
        r.onlyKeys(k, kf, {"t", "euler", "quat", "interp"});
        RotationKey key;
        if (!readTime(r, k, kf, length, previous, true, key.time)) continue;
        previous = key.time;
        const bool hasEuler = k.contains("euler"), hasQuat = k.contains("quat");
        if (hasEuler == hasQuat) {
            r.fault(kf, "needs exactly one of \"euler\" (degrees x, y, z) or \"quat\" (x, y, z, w)");
            continue;
        }
        if (hasEuler) {
            float e[3];
            if (!r.vector(k["euler"], JsonReport::key(kf, "euler"), e, 3)) continue;
            key.rotation = math::euler(e[0], e[1], e[2]);
        } else {
            float q[4];
            if (!r.vector(k["quat"], JsonReport::key(kf, "quat"), q, 4)) continue;
            const glm::quat raw(q[3], q[0], q[1], q[2]);
            if (glm::length(raw) < 1e-6f) {
                r.fault(JsonReport::key(kf, "quat"), "a rotation cannot have zero length", k["quat"]);
                continue;
            }
            key.rotation = glm::normalize(raw);
        }
        if (!readInterpolation(r, k, kf, key.interpolation)) continue;
        out.push_back(key);
    }
}

void readPositionKeys(JsonReport& r, const json& list, const std::string& field, float length,
                      std::vector<PositionKey>& out) {
    if (!r.array(list, field)) return;
    float previous = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string kf = JsonReport::index(field, i);
        const json& k = list[i];
        if (!r.object(k, kf)) continue;
        r.onlyKeys(k, kf, {"t", "value", "interp"});
        PositionKey key;
        if (!readTime(r, k, kf, length, previous, true, key.time)) continue;
        previous = key.time;
        if (!k.contains("value")) {
            r.fault(JsonReport::key(kf, "value"), "missing");
            continue;
        }
        float v[3];
        if (!r.vector(k["value"], JsonReport::key(kf, "value"), v, 3)) continue;
        key.position = glm::vec3(v[0], v[1], v[2]);
        if (!readInterpolation(r, k, kf, key.interpolation)) continue;
        out.push_back(key);
    }
}

void readEvents(JsonReport& r, const json& list, float length, std::vector<AnimationEvent>& out) {
    if (!r.array(list, "events")) return;
    float previous = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string ef = JsonReport::index("events", i);
        const json& e = list[i];
        if (!r.object(e, ef)) continue;
        r.onlyKeys(e, ef, {"t", "op", "string", "int", "float"});
        AnimationEvent ev;
        if (!readTime(r, e, ef, length, previous, false, ev.time)) continue;
        previous = ev.time;
        if (!e.contains("op")) {
            r.fault(JsonReport::key(ef, "op"), "missing");
            continue;
        }
        if (!r.string(e["op"], JsonReport::key(ef, "op"), ev.op)) continue;
        const int args = int(e.contains("string")) + int(e.contains("int")) + int(e.contains("float"));
        if (args > 1) {
            r.fault(ef, "an event takes at most one of \"string\", \"int\" or \"float\"");
            continue;
        }
        if (e.contains("string")) {
            if (!e["string"].is_string()) {
                r.fault(JsonReport::key(ef, "string"), "expected a text", e["string"]);
                continue;
            }
            ev.arg = EventArg::ofString(e["string"].get<std::string>());
        } else if (e.contains("int")) {
            int v;
            if (!r.integer(e["int"], JsonReport::key(ef, "int"), v)) continue;
            ev.arg = EventArg::ofInt(v);
        } else if (e.contains("float")) {
            float v;
            if (!r.number(e["float"], JsonReport::key(ef, "float"), v, -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::max()))
                continue;
            ev.arg = EventArg::ofFloat(v);
        }
        out.push_back(std::move(ev));
    }
}

}  // namespace

std::shared_ptr<AnimationClip> ClipLoader::parse(std::string_view text, const std::string& file,
                                                 std::string name, std::vector<std::string>& errors) {
    auto empty = std::make_shared<AnimationClip>();
    empty->name = name;

    JsonReport r(file, errors);
    json root;
    if (!r.parse(text, root) || !r.object(root, "")) return empty;
    r.onlyKeys(root, "", {"length", "loop", "bones", "events"});

    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (!root.contains("length")) {
        r.fault("length", "missing (the clip's duration in seconds)");
        return empty;
    }
    if (!r.number(root["length"], "length", clip->length, 0, kMaxLength)) return empty;
    if (!(clip->length > 0)) {
        r.fault("length", "must be above 0", root["length"]);
        return empty;
    }
    if (root.contains("loop")) r.boolean(root["loop"], "loop", clip->loop);

    if (root.contains("bones") && r.object(root["bones"], "bones")) {
        const json& bones = root["bones"];
        for (auto it = bones.begin(); it != bones.end(); ++it) {
            const std::string bf = JsonReport::key("bones", it.key());
            if (!r.object(*it, bf)) continue;
            r.onlyKeys(*it, bf, {"rotation", "position"});
            BoneTrack track;
            track.bone = it.key();
            if (it->contains("rotation"))
                readRotationKeys(r, (*it)["rotation"], JsonReport::key(bf, "rotation"), clip->length,
                                 track.rotations);
            if (it->contains("position"))
                readPositionKeys(r, (*it)["position"], JsonReport::key(bf, "position"), clip->length,
                                 track.positions);
            clip->tracks.push_back(std::move(track));
        }
    }
    if (root.contains("events")) readEvents(r, root["events"], clip->length, clip->events);

    return r.ok() ? clip : empty;
}

std::shared_ptr<AnimationClip> ClipLoader::load(const std::filesystem::path& file, std::string name,
                                                std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(fmt::format("{}: cannot be read", file.string()));
        auto empty = std::make_shared<AnimationClip>();
        empty->name = std::move(name);
        return empty;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), std::move(name), errors);
}

}  // namespace gb
