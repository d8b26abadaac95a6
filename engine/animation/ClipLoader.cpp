/*
 * Turns clip data into an `AnimationClip` and gathers faults along the way. `parse()` and `load()`
 * differ only in how they make the `ContentReader`; `readClip()` then reads the length first,
 * because key and event times are checked against it, followed by the bone tracks and the events.
 * When the root reader ends with a fault, the caller gets a clip with only its name set, not a
 * half-read one.
 */
#include "engine/animation/ClipLoader.h"

#include "engine/core/ContentFile.h"
#include "engine/core/MathUtil.h"

#include <fmt/format.h>

#include <limits>

namespace gb {
namespace {

constexpr float kMaxLength = 3600.0f;
constexpr float kBig = std::numeric_limits<float>::max();

/// Whether no fault was added since `before`: a key or event with a fault is left out, so the checks
/// that follow it do not repeat it.
bool clean(const ContentReader& r, std::size_t before) {
    // Compares counts because faults add up over the file: with 2 before a key and still 2 after
    // it, that key counts as good although earlier ones were not.
    return r.faultCount() == before;
}

/// A text that must not be empty.
std::string nonEmptyText(const ContentReader& r, std::string_view field) {
    const std::size_t before = r.faultCount();
    std::string text = r.string(field);
    // Tested only when the read itself raised no fault, so a value of the wrong kind is not also
    // reported as empty.
    if (clean(r, before) && text.empty()) r.fault(field, "must not be an empty text");
    return text;
}

void readInterpolation(const ContentReader& k, KeyInterpolation& out) {
    // Without the field, `out` keeps the value the key was built with.
    if (!k.has("interp")) return;
    const std::size_t before = k.faultCount();
    const std::string mode = nonEmptyText(k, "interp");
    if (!clean(k, before)) return;
    if (mode == "linear")
        out = KeyInterpolation::Linear;
    else if (mode == "smooth")
        out = KeyInterpolation::Smooth;
    else if (mode == "step")
        out = KeyInterpolation::Step;
    else
        k.fault("interp", fmt::format("expected \"linear\", \"smooth\" or \"step\", not {}",
                                      ContentReader::shown(k.child("interp").json())));
}

/// Reads "t" of a key or event and checks it lies in the clip and after the previous one.
float readTime(const ContentReader& obj, float length, float previous, bool strictlyAfter) {
    const std::size_t before = obj.faultCount();
    const float t = obj.number("t", 0, length);
    // With a previous time of 0.5, another 0.5 is a fault when `strictlyAfter` is set and passes
    // otherwise. The time is returned even after a fault, so callers must check the fault count
    // before using it.
    if (clean(obj, before) && (strictlyAfter ? !(t > previous) : !(t >= previous)))
        obj.fault("t", fmt::format("must come after the previous time {}, not {}", previous,
                                   ContentReader::shown(obj.child("t").json())));
    return t;
}

void readRotationKeys(const ContentReader& list, float length, std::vector<RotationKey>& out) {
    if (!list.expectList()) return;
    // Starts below the lowest allowed time, so a first key at 0 passes the strict comparison.
    float previous = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader k = list.at(i);
        if (!k.expectObject()) continue;
        const std::size_t before = k.faultCount();
        k.onlyFields({"t", "euler", "quat", "interp"});
        RotationKey key;
        key.time = readTime(k, length, previous, true);
        if (!clean(k, before)) continue;
        // Moves on before the rotation is read, so a key with a good time but a bad rotation still
        // counts for the order: after 0.8 with a bad "quat", a key at 0.5 is reported. A key whose
        // time is at fault does not get here and leaves `previous` alone.
        previous = key.time;
        const bool hasEuler = k.has("euler"), hasQuat = k.has("quat");
        // Equal flags mean both fields or neither, so one test covers the two faults.
        if (hasEuler == hasQuat) {
            k.fault("", "needs exactly one of \"euler\" (degrees x, y, z) or \"quat\" (x, y, z, w)");
            continue;
        }
        if (hasEuler) {
            float e[3];
            if (!k.numbers("euler", e)) continue;
            key.rotation = math::euler(e[0], e[1], e[2]);
        } else {
            float q[4];
            if (!k.numbers("quat", q)) continue;
            // The file lists x, y, z, w but this constructor takes w first; 0, 0, 0, 1 in the file
            // is the identity.
            const glm::quat raw(q[3], q[0], q[1], q[2]);
            // The length need not be 1: 0, 0, 0, 2 is accepted and normalized to 0, 0, 0, 1 below.
            // Only a length near zero, which defines no rotation, is refused.
            if (glm::length(raw) < 1e-6f) {
                k.fault("quat", fmt::format("a rotation cannot have zero length, not {}",
                                            ContentReader::shown(k.child("quat").json())));
                continue;
            }
            key.rotation = glm::normalize(raw);
        }
        readInterpolation(k, key.interpolation);
        // An unknown "interp" leaves the whole key out; it does not fall back to the default mode.
        if (clean(k, before)) out.push_back(key);
    }
}

void readPositionKeys(const ContentReader& list, float length, std::vector<PositionKey>& out) {
    if (!list.expectList()) return;
    // Kept apart from the rotation keys' counter, so the two lists of a bone may use different
    // times.
    float previous = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader k = list.at(i);
        if (!k.expectObject()) continue;
        const std::size_t before = k.faultCount();
        k.onlyFields({"t", "value", "interp"});
        PositionKey key;
        key.time = readTime(k, length, previous, true);
        if (!clean(k, before)) continue;
        previous = key.time;
        float v[3];
        if (!k.numbers("value", v)) continue;
        key.position = glm::vec3(v[0], v[1], v[2]);
        readInterpolation(k, key.interpolation);
        if (clean(k, before)) out.push_back(key);
    }
}

void readEvents(const ContentReader& list, float length, std::vector<AnimationEvent>& out) {
    if (!list.expectList()) return;
    float previous = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader e = list.at(i);
        if (!e.expectObject()) continue;
        const std::size_t before = e.faultCount();
        e.onlyFields({"t", "op", "string", "int", "float"});
        AnimationEvent ev;
        // Events may share a time, unlike keys: 0.5 followed by 0.5 passes, 0.5 followed by 0.4 is
        // a fault.
        ev.time = readTime(e, length, previous, false);
        if (!clean(e, before)) continue;
        previous = ev.time;
        ev.op = nonEmptyText(e, "op");
        if (!clean(e, before)) continue;
        // Each flag counts as 0 or 1, so "int" together with "float" gives 2 and is refused; with
        // none, `ev.arg` stays as it was built.
        const int args = int(e.has("string")) + int(e.has("int")) + int(e.has("float"));
        if (args > 1) {
            e.fault("", "an event takes at most one of \"string\", \"int\" or \"float\"");
            continue;
        }
        if (e.has("string"))
            ev.arg = EventArg::ofString(e.string("string"));
        else if (e.has("int"))
            ev.arg = EventArg::ofInt(
                e.integer("int", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        else if (e.has("float"))
            ev.arg = EventArg::ofFloat(e.number("float", -kBig, kBig));
        if (clean(e, before)) out.push_back(std::move(ev));
    }
}

std::shared_ptr<AnimationClip> readClip(const ContentReader& root, std::string name,
                                        std::vector<std::string>& errors) {
    auto empty = std::make_shared<AnimationClip>();
    // Copies `name`, which is moved into the real clip further down, so this has to come first.
    empty->name = name;
    // Each return goes through here, so the faults reach the caller's list on early exits too.
    const auto done = [&](std::shared_ptr<AnimationClip> clip) {
        errors.insert(errors.end(), root.faults().begin(), root.faults().end());
        return root.ok() ? clip : empty;
    };
    if (!root.ok() || !root.expectObject()) return done(empty);
    root.onlyFields({"length", "loop", "bones", "events"});

    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (!root.has("length")) {
        root.fault("length", "is missing (the clip's duration in seconds)");
        return done(empty);
    }
    const std::size_t before = root.faultCount();
    clip->length = root.number("length", 0, kMaxLength);
    // Without a usable length there is no upper bound for key and event times, so nothing further
    // is read.
    if (!clean(root, before)) return done(empty);
    // The range given above starts at 0, so a length of exactly 0 needs its own check.
    if (!(clip->length > 0)) {
        root.fault("length", "must be above 0");
        return done(empty);
    }
    clip->loop = root.booleanOr("loop", false);

    if (root.has("bones")) {
        const ContentReader bones = root.child("bones");
        if (bones.expectObject()) {
            for (const ContentReader& bone : bones.fields()) {
                if (!bone.expectObject()) continue;
                bone.onlyFields({"rotation", "position"});
                BoneTrack track;
                track.bone = bone.key();
                if (bone.has("rotation"))
                    readRotationKeys(bone.child("rotation"), clip->length, track.rotations);
                if (bone.has("position"))
                    readPositionKeys(bone.child("position"), clip->length, track.positions);
                // Added even when it holds no keys, so a bone listed with neither field still gets
                // an index when a `BoneMap` binds the clip.
                clip->tracks.push_back(std::move(track));
            }
        }
    }
    if (root.has("events")) readEvents(root.child("events"), clip->length, clip->events);
    clip->sortKeys();
    return done(clip);
}

}  // namespace

// The result is not null even after a fault, so callers must look at `errors` to tell a failed
// clip from a good one.
std::shared_ptr<AnimationClip> ClipLoader::parse(std::string_view text, const std::string& file,
                                                 std::string name, std::vector<std::string>& errors) {
    return readClip(ContentReader::parse(text, file), std::move(name), errors);
}

std::shared_ptr<AnimationClip> ClipLoader::load(const std::filesystem::path& file, std::string name,
                                                std::vector<std::string>& errors) {
    return readClip(ContentReader::load(file, file.string()), std::move(name), errors);
}

}  // namespace gb
