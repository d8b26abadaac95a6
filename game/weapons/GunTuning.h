#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace gb {
class Engine;
}

namespace gb::game {

/// Where one fight-screen control of the gun sits: its bottom-right corner, measured from the screen's
/// bottom-right corner in interface units, and its size.
struct ControlPlace {
    glm::vec2 at{0.0f};
    glm::vec2 size{0.0f};
};

/// The numbers a designer tunes for the guns, read from content/weapons/guns.json: the bullets' flight and
/// look, the pools they come from, the recoil, the muzzle flash and the places of the gun's controls. Every
/// field has a built-in value; a missing, misfit or misspelt field keeps it and is reported.
struct GunTuning {
    /// The bullet: its mass (kg), the launch impulse along its forward (N·s), its collider's radius (m), how
    /// long it may fly (s) and whether gravity pulls it.
    float bulletMass = 0.05f;
    float bulletForce = 3.0f;
    float bulletRadius = 0.05f;
    float bulletLifetime = 3.0f;
    bool bulletGravity = false;
    /// Bullets made once per fight for the player's gun and for all the enemies' guns together; a pool that
    /// runs dry takes back its oldest bullet in flight.
    int playerPoolSize = 24;
    int enemyPoolSize = 40;
    /// The kick of a shot on the gun's hand (N·s), against the barrel.
    float playerRecoil = 0.6f;
    float enemyRecoil = 0.6f;
    /// The tracer a bullet draws: a glowing streak this long and wide (m), in the shooter's colour.
    float tracerLength = 0.8f;
    float tracerWidth = 0.07f;
    float tracerGlow = 6.0f;
    glm::vec3 playerTracerColor{0.55f, 0.95f, 1.0f};
    glm::vec3 enemyTracerColor{1.0f, 0.62f, 0.22f};
    /// The muzzle flash: its size (m) and how long it shines (s).
    float flashSize = 0.32f;
    float flashLifetime = 0.08f;
    /// The shot's loudness, 0 … 1.
    float shotVolume = 0.7f;
    /// The two switch buttons, the selected button's mark below them, and the bullet counter.
    ControlPlace handButton{{-110, 560}, {150, 150}};
    ControlPlace gunButton{{-280, 560}, {150, 150}};
    ControlPlace counter{{-110, 730}, {320, 64}};
    float buttonFontSize = 44.0f;
    float counterFontSize = 46.0f;

    /// Reads `file`; every fault, naming the file and the field, is added to `faults`, and the field keeps
    /// its built-in value. A file that cannot be read gives the built-in tuning.
    static GunTuning load(const std::filesystem::path& file, std::vector<std::string>& faults);
    /// The tuning of an engine run, read from the content folder on first use (faults go to the log).
    static const GunTuning& shared(Engine& engine);
};

}  // namespace gb::game
