#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <filesystem>

namespace gb {
class Engine;
class Log;
class Scene;
}  // namespace gb

namespace gb::game {

class WaveManager;

/// A box of the wave display: its offset from its anchor and its size in interface units, and the size of
/// its words.
struct WaveDisplayBox {
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    float fontSize = 0.0f;
};

/// The places, word sizes and colours of the wave display on the fight screen. The values here are the
/// built-in layout; content/layout/waves.json holds the same values for designers to change.
struct WaveDisplayLayout {
    /// Top centre, under the kill bar's panel (its top edge hangs from the screen's top).
    WaveDisplayBox panel{{0, -224}, {480, 100}};
    /// The wave number on the panel's left, the countdown on its right (each hangs from that side).
    WaveDisplayBox waveCount{{30, 0}, {230, 64}, 40};
    WaveDisplayBox countdown{{-30, 0}, {170, 84}, 64};
    glm::vec4 panelColour{0.09f, 0.11f, 0.16f, 0.88f};
    glm::vec4 waveCountColour{1.0f, 0.55f, 0.18f, 1.0f};
    glm::vec4 countdownColour{1.0f, 1.0f, 1.0f, 1.0f};
    /// The countdown from the warning to the release.
    glm::vec4 warningColour{0.96f, 0.26f, 0.22f, 1.0f};
};

/// Reads a wave display layout. A missing or faulty value is logged as a warning naming the file and the
/// field, and keeps its built-in value.
WaveDisplayLayout loadWaveDisplayLayout(const std::filesystem::path& file, Log& log);
/// The layout in content/layout/waves.json, read the first time it is asked for.
const WaveDisplayLayout& waveDisplayLayout(Engine& engine);

/// Builds `manager`'s display into the fight screen's panels ("GeneralPanels", so it hides with them during
/// the arena's opening), hidden until the manager's level is shown: the wave number, and the countdown that
/// pulses in its last seconds. Without a fight screen the manager has no display.
void buildWaveDisplay(Scene& scene, WaveManager& manager);

}  // namespace gb::game
