#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace gb {
class Engine;
}

namespace gb::game {

/// A box of the interface in interface units: the point of its parent it hangs from (shares 0 … 1), its
/// offset from there and its size.
struct PlasmaScreenBox {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

/// What one shoulder weapon model shoots from and in which colour.
struct PlasmaModelLook {
    /// The muzzle in the chest's frame, where the model's barrel ends.
    glm::vec3 muzzle{-0.44f, 0.71f, 0.33f};
    /// The glow of its shots (sRGB; above 1 it glows harder).
    glm::vec3 colour{0.35f, 0.85f, 1.0f};
};

/// The tuning of the shoulder weapon, read from content/weapons/plasma.json: the shot's flight, the slow
/// motion of aiming, each model's muzzle and colour, and where the aiming controls sit. The built-in values
/// equal the shipped file; each value that is missing, misfit or unknown is a fault naming the file and the
/// field, and keeps its built-in value.
struct PlasmaSettings {
    static constexpr int kModels = 5;

    /// Flight: units per second, degrees turned per physics step, seconds before a shot that met nothing
    /// goes out, and the shot's collider radius (m) and mass (kg).
    float speed = 20.0f;
    float turnDegreesPerStep = 30.0f;
    float lifetimeSeconds = 5.0f;
    float radius = 0.14f;
    float mass = 0.5f;
    /// Aiming: the game's time scale and physics step while the player picks a target.
    float aimTimeScale = 0.05f;
    float aimPhysicsStep = 0.001f;
    std::array<PlasmaModelLook, kModels> models{{
        {{-0.44f, 0.707f, 0.33f}, {0.35f, 0.85f, 1.0f}},
        {{-0.46f, 0.694f, 0.33f}, {1.0f, 0.45f, 0.2f}},
        {{-0.48f, 0.72f, 0.86f}, {1.0f, 0.8f, 0.3f}},
        {{-0.48f, 0.759f, 0.22f}, {0.5f, 1.0f, 0.35f}},
        {{-0.48f, 0.902f, 0.16f}, {0.85f, 0.45f, 1.0f}},
    }};
    /// The charge ring drawn round the PLASMA button reaches this far beyond it (interface units).
    float chargeRingGrow = 16.0f;
    /// The aiming panel's hint and its close button, and the size of each enemy's target marker.
    PlasmaScreenBox hint{{0.5f, 0.0f}, {0.0f, 190.0f}, {1100.0f, 100.0f}};
    PlasmaScreenBox closeButton{{1.0f, 0.0f}, {-60.0f, 60.0f}, {300.0f, 130.0f}};
    glm::vec2 targetMarkSize{170.0f, 170.0f};

    /// Reads `file` over the built-in values; every fault found is added to `faults`.
    static PlasmaSettings read(const std::filesystem::path& file, std::vector<std::string>& faults);
    /// The settings of an engine run, read from the content folder on first use (faults go to the log).
    static const PlasmaSettings& shared(Engine& engine);
};

}  // namespace gb::game
