/*
 * Reads the guns' tuning from JSON over a set of built-in values. Loading starts from a default
 * GunTuning and passes that one object through the section readers; a field changes only when its
 * value is present and fits, so the current value doubles as the fallback. Faults gather in the
 * content reader and are handed to the caller at the end. The shared tuning is loaded once per
 * engine, and its faults are logged then.
 */
#include "game/weapons/GunTuning.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <array>
#include <memory>

namespace gb::game {
namespace {

// The type under which an engine's values keep the tuning; the pointer is null until the first
// request.
struct SharedGunTuning {
    std::shared_ptr<const GunTuning> tuning;
};

/// Reads a list of numbers in min … max into `out`, which keeps its values when the list does not fit.
template <std::size_t N>
void readNumbers(const ContentReader& node, std::string_view field, std::array<float*, N> out, float min,
                 float max) {
    if (!node.has(field)) return;
    // Numbers go through a buffer first, so that a list with one bad entry changes nothing: {0.5,
    // 2, 0.1} as a colour faults on the 2 and leaves all three channels alone.
    std::array<float, N> values{};
    if (!node.numbers(field, values)) return;
    for (std::size_t i = 0; i < N; ++i) {
        if (values[i] < min || values[i] > max) {
            node.fault(field, fmt::format("every number must lie in {} … {}", min, max));
            return;
        }
    }
    for (std::size_t i = 0; i < N; ++i) *out[i] = values[i];
}

void readColor(const ContentReader& node, std::string_view field, glm::vec3& color) {
    readNumbers<3>(node, field, {&color.x, &color.y, &color.z}, 0.0f, 1.0f);
}

void readPlace(const ContentReader& controls, std::string_view field, ControlPlace& place) {
    if (!controls.has(field)) return;
    const ContentReader node = controls.child(field);
    if (!node.expectObject()) return;
    node.onlyFields({"at", "size"});
    // Measured from the bottom-right corner: leftwards is negative, upwards positive.
    glm::vec2 at = place.at;
    // One pair of limits serves both axes here, so the signs are checked next: {20, 560} passes
    // this range and is refused below, while {-110, 560} is accepted. A list refused here leaves
    // the old place in `at`.
    readNumbers<2>(node, "at", {&at.x, &at.y}, -1920.0f, 1080.0f);
    if (at.x > 0.0f || at.y < 0.0f)
        node.fault("at", "must lie on the screen: x from -1920 to 0, y from 0 to 1080");
    else
        place.at = at;
    readNumbers<2>(node, "size", {&place.size.x, &place.size.y}, 10.0f, 1080.0f);
}

void readBullet(const ContentReader& root, GunTuning& t) {
    // A missing section is not a fault: the built-in bullet stays.
    if (!root.has("bullet")) return;
    const ContentReader b = root.child("bullet");
    if (!b.expectObject()) return;
    b.onlyFields({"mass", "force", "radius", "lifetime", "gravity"});
    t.bulletMass = b.numberOr("mass", t.bulletMass, 0.001f, 10.0f);
    t.bulletForce = b.numberOr("force", t.bulletForce, 0.0f, 1000.0f);
    t.bulletRadius = b.numberOr("radius", t.bulletRadius, 0.005f, 0.5f);
    t.bulletLifetime = b.numberOr("lifetime", t.bulletLifetime, 0.05f, 30.0f);
    t.bulletGravity = b.booleanOr("gravity", t.bulletGravity);
}

void readLook(const ContentReader& root, GunTuning& t) {
    // Nested rather than left by an early return, so a missing or misfit tracer does not stop the
    // flash from being read.
    if (root.has("tracer")) {
        const ContentReader tr = root.child("tracer");
        if (tr.expectObject()) {
            tr.onlyFields({"length", "width", "glow", "playerColor", "enemyColor"});
            t.tracerLength = tr.numberOr("length", t.tracerLength, 0.01f, 5.0f);
            t.tracerWidth = tr.numberOr("width", t.tracerWidth, 0.005f, 1.0f);
            t.tracerGlow = tr.numberOr("glow", t.tracerGlow, 0.0f, 20.0f);
            readColor(tr, "playerColor", t.playerTracerColor);
            readColor(tr, "enemyColor", t.enemyTracerColor);
        }
    }
    if (root.has("flash")) {
        const ContentReader f = root.child("flash");
        if (f.expectObject()) {
            f.onlyFields({"size", "lifetime"});
            t.flashSize = f.numberOr("size", t.flashSize, 0.01f, 3.0f);
            t.flashLifetime = f.numberOr("lifetime", t.flashLifetime, 0.01f, 2.0f);
        }
    }
}

void readControls(const ContentReader& root, GunTuning& t) {
    if (!root.has("controls")) return;
    const ContentReader c = root.child("controls");
    if (!c.expectObject()) return;
    c.onlyFields({"handButton", "gunButton", "counter", "buttonFontSize", "counterFontSize"});
    readPlace(c, "handButton", t.handButton);
    readPlace(c, "gunButton", t.gunButton);
    readPlace(c, "counter", t.counter);
    t.buttonFontSize = c.numberOr("buttonFontSize", t.buttonFontSize, 8.0f, 200.0f);
    t.counterFontSize = c.numberOr("counterFontSize", t.counterFontSize, 8.0f, 200.0f);
}

}  // namespace

GunTuning GunTuning::load(const std::filesystem::path& file, std::vector<std::string>& faults) {
    GunTuning t;
    const ContentReader root = ContentReader::load(file);
    if (root.present() && root.expectObject()) {
        // "about" is accepted but not read, so the file may carry a note without a fault.
        root.onlyFields({"about", "bullet", "playerPoolSize", "enemyPoolSize", "playerRecoil", "enemyRecoil",
                         "tracer", "flash", "shotVolume", "controls"});
        readBullet(root, t);
        t.playerPoolSize = root.integerOr("playerPoolSize", t.playerPoolSize, 1, 256);
        t.enemyPoolSize = root.integerOr("enemyPoolSize", t.enemyPoolSize, 1, 512);
        t.playerRecoil = root.numberOr("playerRecoil", t.playerRecoil, 0.0f, 100.0f);
        t.enemyRecoil = root.numberOr("enemyRecoil", t.enemyRecoil, 0.0f, 100.0f);
        t.shotVolume = root.numberOr("shotVolume", t.shotVolume, 0.0f, 1.0f);
        readLook(root, t);
        readControls(root, t);
    }
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    return t;
}

const GunTuning& GunTuning::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedGunTuning>();
    // Later calls skip the file, so edits to it show only in a new engine run.
    if (!slot.tuning) {
        std::vector<std::string> faults;
        GunTuning loaded = load(contentDir() / "weapons" / "guns.json", faults);
        for (const std::string& fault : faults) engine.log().warn(fault);
        if (!faults.empty()) engine.log().warn("guns.json: the fields above keep their built-in values");
        slot.tuning = std::make_shared<const GunTuning>(loaded);
    }
    return *slot.tuning;
}

}  // namespace gb::game
