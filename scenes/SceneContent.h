#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace gb {
class Log;
}

namespace gb::scenes {

/// Colours of a place: floor, walls, an accent for lights and trims, and the sky behind it.
struct Palette {
    glm::vec3 floor{0.3f}, wall{0.35f}, accent{1, 0.6f, 0.2f}, sky{0.5f};
};

/// The set-up of one arena scene.
struct ArenaSetup {
    int arena = 1;
    std::string name;
    int layouts = 0;
    float backKeyDelay = 1.0f;
    Palette palette;
};

/// Scene settings read from content/scenes.json.
struct SceneContent {
    float introTime = 6.0f;
    bool introIsTesting = false;
    Palette garagePalette;
    std::array<ArenaSetup, 5> arenas;
};

/// Reads the scene settings. A missing or broken file is logged with the file and field, and the built-in
/// settings are used instead, so the game still starts.
SceneContent loadSceneContent(const std::filesystem::path& file, Log& log);

}  // namespace gb::scenes
