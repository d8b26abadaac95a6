/*
 * Builds the on-screen wave counter and countdown and hands their parts to the WaveManager.
 * Positions, sizes, font sizes and colours start from built-in values, and a layout file may
 * override them one by one; the merged result is loaded once per engine and reused.
 * buildWaveDisplay reads it, creates the hidden panel with its texts and warning animation, and
 * stores the pointers in the manager, which drives them from then on.
 */
#include "game/levels/WaveDisplay.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/ui/Build.h"
#include "game/enemies/WaveManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

namespace gb::game {

namespace {

constexpr float kMaxOffset = 10000.0f;
constexpr float kMaxFontSize = 400.0f;

// Accepts or rejects the pair as a whole: with a limit of 10000, (20000, 5) is faulted and out
// keeps both old numbers. The limits themselves are allowed, and an absent field is no fault.
void readPair(const ContentReader& box, std::string_view field, float min, float max, glm::vec2& out) {
    std::array<float, 2> xy{};
    if (!box.has(field) || !box.numbers(field, xy)) return;
    if (std::any_of(xy.begin(), xy.end(), [&](float v) { return v < min || v > max; })) {
        box.fault(field, fmt::format("each number must be from {} to {}", min, max));
        return;
    }
    out = {xy[0], xy[1]};
}

void readBox(const ContentReader& root, std::string_view name, WaveDisplayBox& box) {
    if (!root.has(name)) return;
    const ContentReader b = root.child(name);
    if (!b.expectObject()) return;
    // A built-in font size above 0 marks a box that holds text. The panel box has none, so a
    // fontSize there is reported as an unknown field.
    if (box.fontSize > 0)
        b.onlyFields({"position", "size", "fontSize"});
    else
        b.onlyFields({"position", "size"});
    readPair(b, "position", -kMaxOffset, kMaxOffset, box.position);
    readPair(b, "size", 0, kMaxOffset, box.size);
    if (box.fontSize > 0 && b.has("fontSize")) {
        // number returns a value even when it records a fault, so comparing the counts tells
        // whether the result may replace the built-in size.
        const std::size_t before = b.faultCount();
        const float size = b.number("fontSize", 1, kMaxFontSize);
        if (b.faultCount() == before) box.fontSize = size;
    }
}

void readColour(const ContentReader& colours, std::string_view name, glm::vec4& out) {
    if (colours.has(name)) colours.colour(name, out);
}

/// The warning beat: a swell once a second, in step with the ticks.
ui::Clip timerWarningClip(std::string name) {
    ui::Clip c;
    c.name = std::move(name);
    c.loop = true;
    // Swells to 1.22 at 0.12 s, is back to 1 at 0.5 s and rests until 1 s. That last key gives the
    // loop its one-second length, and ending at the starting scale avoids a jump on repeat.
    c.track(ui::Channel::Scale, {{0.0f, 1.0f, ui::Ease::Linear},
                                 {0.12f, 1.22f, ui::Ease::OutQuad},
                                 {0.5f, 1.0f, ui::Ease::InOutQuad},
                                 {1.0f, 1.0f, ui::Ease::Linear}});
    return c;
}

// Empty until the first request, which tells a layout not yet loaded from one made of built-in
// values.
struct SharedWaveDisplayLayout {
    std::optional<WaveDisplayLayout> layout;
};

}  // namespace

// Does not fail: a missing or unreadable file leaves the defaults, and whatever faults the reader
// collected are logged as warnings. Child readers report into the same list, so the root's faults
// cover the boxes and colours too.
WaveDisplayLayout loadWaveDisplayLayout(const std::filesystem::path& file, Log& log) {
    WaveDisplayLayout layout;
    const ContentReader root = ContentReader::load(file);
    if (root.ok() && root.expectObject()) {
        root.onlyFields({"panel", "waveCount", "countdown", "colours"});
        readBox(root, "panel", layout.panel);
        readBox(root, "waveCount", layout.waveCount);
        readBox(root, "countdown", layout.countdown);
        if (root.has("colours")) {
            const ContentReader colours = root.child("colours");
            if (colours.expectObject()) {
                colours.onlyFields({"panel", "waveCount", "countdown", "warning"});
                readColour(colours, "panel", layout.panelColour);
                readColour(colours, "waveCount", layout.waveCountColour);
                readColour(colours, "countdown", layout.countdownColour);
                readColour(colours, "warning", layout.warningColour);
            }
        }
    }
    for (const std::string& fault : root.faults()) log.warnf("{}; the built-in value is kept", fault);
    return layout;
}

// The reference points into the engine's shared values. The file is read on the first call, so
// later edits to it do not show in the same run.
const WaveDisplayLayout& waveDisplayLayout(Engine& engine) {
    auto& shared = engine.values().get<SharedWaveDisplayLayout>();
    if (!shared.layout)
        shared.layout = loadWaveDisplayLayout(contentDir() / "layout" / "waves.json", engine.log());
    return *shared.layout;
}

void buildWaveDisplay(Scene& scene, WaveManager& manager) {
    using ui::Build;
    using ui::Place;
    namespace anchor = ui::anchor;
    GameObject* panels = scene.find("GeneralPanels");
    // Without the parent panel nothing is built and the manager's display pointers stay as they
    // were.
    if (!panels) return;
    const WaveDisplayLayout& layout = waveDisplayLayout(scene.engine());
    auto& panel = Build::panel(
        *panels, "WavePanel", Place::at(anchor::kTop, layout.panel.position, layout.panel.size, anchor::kTop),
        layout.panelColour, 30);
    Build::animator(panel.gameObject(), "Open");
    // Starts at wave 0 of the releasable waves, so the text is already right before the first
    // release.
    auto& count =
        Build::text(panel.gameObject(), "WaveCount",
                    Place::at(anchor::kLeft, layout.waveCount.position, layout.waveCount.size, anchor::kLeft),
                    WaveManager::waveCountTextFor(0, manager.releasableWaves()), layout.waveCount.fontSize,
                    true, layout.waveCountColour);
    count.align = TextAlign::Left;
    count.outlineWidth = 3;
    // The timer is a group of its own so that the warning pulse scales the countdown without
    // touching the wave count beside it.
    auto& timer = Build::group(
        panel.gameObject(), "WaveTimer",
        Place::at(anchor::kRight, layout.countdown.position, layout.countdown.size, anchor::kRight));
    auto& pulse = Build::animator(timer.gameObject());
    // Registered under the manager's own clip name, so the manager can play it by that name.
    pulse.addClip(timerWarningClip(manager.warningAnimation));
    auto& countdown = Build::text(timer.gameObject(), "Countdown", Place::fill(),
                                  WaveManager::countdownTextFor(manager.timeToNewWave),
                                  layout.countdown.fontSize, true, layout.countdownColour);
    countdown.align = TextAlign::Right;
    countdown.outlineWidth = 4;
    panel.gameObject().setActive(false);

    manager.display = &panel.gameObject();
    manager.timerObject = &timer.gameObject();
    manager.timerAnimation = &pulse;
    manager.countdownText = &countdown;
    manager.waveCountText = &count;
    // The manager gets both colours because the countdown switches between them during the
    // warning.
    manager.countdownColour = layout.countdownColour;
    manager.warningColour = layout.warningColour;
}

}  // namespace gb::game
