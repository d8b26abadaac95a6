/*
 * Lays a JSON file over the built-in tuning values, leaving the built-in value wherever an entry
 * is faulty. read begins with a default PlasmaSettings, and the section readers overwrite just the
 * values that pass their checks, while the faults go to the caller. shared does this once per
 * engine, logs the faults and keeps the result in the engine's values for later calls.
 */
#include "game/weapons/PlasmaSettings.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <span>

namespace gb::game {
namespace {

// Far beyond any screen, but small enough that a slip of the keyboard is caught.
constexpr float kMaxOffset = 10000.0f;
/// A muzzle farther than this from the chest is not on the robot.
constexpr float kMaxMuzzleReach = 3.0f;
/// Glow colours may run brighter than 1; far beyond is a typo.
constexpr float kMaxColour = 8.0f;

/// Reads a number in min … max; a fault keeps the value it had.
void readNumber(const ContentReader& node, std::string_view field, float min, float max, float& out) {
    // A rise in the fault count is the sign of a failed read. With speed at 20, a faulty entry
    // leaves 20 in place, whatever number returned.
    const std::size_t before = node.faultCount();
    const float value = node.number(field, min, max);
    if (node.faultCount() == before) out = value;
}

/// Reads a list of numbers, each in min … max; a fault keeps every one as it was.
bool readList(const ContentReader& node, std::string_view field, float min, float max, std::span<float> out) {
    // The numbers land in a scratch array first, so a list with one bad entry, such as 0.5 and 1.2
    // for an anchor limited to 0 … 1, changes nothing in `out`. The array holds four, so `out`
    // must not be longer.
    std::array<float, 4> read{};
    const std::span<float> into(read.data(), out.size());
    if (!node.numbers(field, into)) return false;
    if (std::any_of(into.begin(), into.end(), [&](float v) { return v < min || v > max; })) {
        node.fault(field, fmt::format("each number must be from {} to {}", min, max));
        return false;
    }
    std::copy(into.begin(), into.end(), out.begin());
    return true;
}

void readVec2(const ContentReader& node, std::string_view field, float min, float max, glm::vec2& out) {
    std::array<float, 2> v{out.x, out.y};
    if (readList(node, field, min, max, v)) out = {v[0], v[1]};
}

void readVec3(const ContentReader& node, std::string_view field, float min, float max, glm::vec3& out) {
    std::array<float, 3> v{out.x, out.y, out.z};
    if (readList(node, field, min, max, v)) out = {v[0], v[1], v[2]};
}

// The three fields stand alone: a bad size still lets a good anchor and position through. Only the
// position may be negative.
void readBox(const ContentReader& controls, std::string_view field, PlasmaScreenBox& box) {
    const ContentReader node = controls.child(field);
    if (!node.expectObject()) return;
    node.onlyFields({"anchor", "position", "size"});
    readVec2(node, "anchor", 0.0f, 1.0f, box.anchor);
    readVec2(node, "position", -kMaxOffset, kMaxOffset, box.position);
    readVec2(node, "size", 0.0f, kMaxOffset, box.size);
}

void readFlight(const ContentReader& root, PlasmaSettings& s) {
    const ContentReader shot = root.child("projectile");
    if (!shot.expectObject()) return;
    shot.onlyFields({"speed", "turnDegreesPerStep", "lifetimeSeconds", "radius", "mass"});
    readNumber(shot, "speed", 0.1f, 200.0f, s.speed);
    // In PlasmaProjectile::turnToward a limit of 0 keeps the current facing, while 180 reaches the
    // goal in one step.
    readNumber(shot, "turnDegreesPerStep", 0.0f, 180.0f, s.turnDegreesPerStep);
    readNumber(shot, "lifetimeSeconds", 0.1f, 60.0f, s.lifetimeSeconds);
    readNumber(shot, "radius", 0.01f, 1.0f, s.radius);
    readNumber(shot, "mass", 0.01f, 100.0f, s.mass);
}

void readAiming(const ContentReader& root, PlasmaSettings& s) {
    const ContentReader aiming = root.child("aiming");
    if (!aiming.expectObject()) return;
    aiming.onlyFields({"timeScale", "physicsStep"});
    // With 1 as the upper limit, aiming can slow the game but not hurry it.
    readNumber(aiming, "timeScale", 0.001f, 1.0f, s.aimTimeScale);
    readNumber(aiming, "physicsStep", 0.0001f, 0.1f, s.aimPhysicsStep);
}

void readModels(const ContentReader& root, PlasmaSettings& s) {
    const ContentReader models = root.child("models");
    if (!models.present()) return;
    // Entries are matched to models by position, so a list of the wrong length is refused whole:
    // with four entries nothing tells which model is missing.
    if (!models.isArray() || models.size() != PlasmaSettings::kModels) {
        root.fault("models", fmt::format("must list the {} shoulder weapon models in model order",
                                         PlasmaSettings::kModels));
        return;
    }
    for (std::size_t m = 0; m < s.models.size(); ++m) {
        const ContentReader model = models.at(m);
        // A misfit entry costs only its own model's values; the loop goes on, and the later
        // entries keep their model numbers.
        if (!model.expectObject()) continue;
        model.onlyFields({"muzzle", "colour"});
        readVec3(model, "muzzle", -kMaxMuzzleReach, kMaxMuzzleReach, s.models[m].muzzle);
        readVec3(model, "colour", 0.0f, kMaxColour, s.models[m].colour);
    }
}

void readControls(const ContentReader& root, PlasmaSettings& s) {
    const ContentReader controls = root.child("controls");
    if (!controls.expectObject()) return;
    controls.onlyFields({"chargeRingGrow", "hint", "closeButton", "targetMarkSize"});
    readNumber(controls, "chargeRingGrow", 0.0f, 200.0f, s.chargeRingGrow);
    readBox(controls, "hint", s.hint);
    readBox(controls, "closeButton", s.closeButton);
    // Smaller than this is too small a touch target to hit on a phone.
    readVec2(controls, "targetMarkSize", 96.0f, 600.0f, s.targetMarkSize);
}

// A type of its own gives these settings their own place in the engine's values; a null pointer
// means they are not read yet.
struct SharedPlasmaSettings {
    std::shared_ptr<const PlasmaSettings> settings;
};

}  // namespace

PlasmaSettings PlasmaSettings::read(const std::filesystem::path& file, std::vector<std::string>& faults) {
    PlasmaSettings s;
    const ContentReader root = ContentReader::load(file);
    if (root.present() && root.expectObject()) {
        root.onlyFields({"about", "projectile", "aiming", "models", "controls"});
        readFlight(root, s);
        readAiming(root, s);
        readModels(root, s);
        readControls(root, s);
    }
    // Appended, so faults the caller already holds stay in the list.
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    return s;
}

const PlasmaSettings& PlasmaSettings::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedPlasmaSettings>();
    // Only the first call reads the file, so later edits to it do not show within the same engine
    // run.
    if (!slot.settings) {
        std::vector<std::string> faults;
        PlasmaSettings read = PlasmaSettings::read(contentDir() / "weapons" / "plasma.json", faults);
        for (const std::string& fault : faults) engine.log().warnf("{}; the built-in value is kept", fault);
        slot.settings = std::make_shared<const PlasmaSettings>(read);
    }
    return *slot.settings;
}

}  // namespace gb::game
