#include "scenes/SettingsPanel.h"

#include "engine/core/Engine.h"
#include "engine/platform/UserSettings.h"
#include "engine/ui/Build.h"

#include <fmt/format.h>

#include <cmath>

namespace gb::scenes {

void SettingsPanel::onFirstUpdate() {
    if (panel) panel->setActive(false);
    refresh();
}

void SettingsPanel::open() {
    if (panel) panel->setActive(true);
    refresh();
}

void SettingsPanel::close() {
    if (panel) panel->setActive(false);
}

namespace {
int percent(float v) {
    return static_cast<int>(std::lround(v * 100.0f));
}
}  // namespace

void SettingsPanel::masterDown() {
    if (!engine().hasSettings()) return;
    engine().settings().setMasterVolume(engine().settings().masterVolume() - step);
    refresh();
}
void SettingsPanel::masterUp() {
    if (!engine().hasSettings()) return;
    engine().settings().setMasterVolume(engine().settings().masterVolume() + step);
    refresh();
}
void SettingsPanel::soundDown() {
    if (!engine().hasSettings()) return;
    engine().settings().setSoundVolume(engine().settings().soundVolume() - step);
    refresh();
}
void SettingsPanel::soundUp() {
    if (!engine().hasSettings()) return;
    engine().settings().setSoundVolume(engine().settings().soundVolume() + step);
    refresh();
}
void SettingsPanel::toggleFullscreen() {
    if (!engine().hasSettings()) return;
    engine().settings().setFullscreen(!engine().settings().fullscreen());
    refresh();
}
void SettingsPanel::toggleShadows() {
    if (!engine().hasSettings()) return;
    engine().settings().setShadows(!engine().settings().shadows());
    refresh();
}

void SettingsPanel::refresh() {
    if (!engine().hasSettings()) return;
    const UserSettings& s = engine().settings();
    if (masterText) masterText->text = fmt::format("{} %", percent(s.masterVolume()));
    if (soundText) soundText->text = fmt::format("{} %", percent(s.soundVolume()));
    if (fullscreenText) fullscreenText->text = s.fullscreen() ? "Full screen" : "Window";
    if (shadowsText) shadowsText->text = s.shadows() ? "High (shadows)" : "Low (no shadows)";
}

const OperationTable* SettingsPanel::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("Open", &SettingsPanel::open)
                                            .add("Close", &SettingsPanel::close)
                                            .add("MasterDown", &SettingsPanel::masterDown)
                                            .add("MasterUp", &SettingsPanel::masterUp)
                                            .add("SoundDown", &SettingsPanel::soundDown)
                                            .add("SoundUp", &SettingsPanel::soundUp)
                                            .add("ToggleFullscreen", &SettingsPanel::toggleFullscreen)
                                            .add("ToggleShadows", &SettingsPanel::toggleShadows);
    return &table;
}

void SettingsPanel::remapReferences(const CloneMap& map) {
    map.remap(panel);
    map.remap(masterText);
    map.remap(soundText);
    map.remap(fullscreenText);
    map.remap(shadowsText);
}

SettingsPanel& buildSettingsPanel(GameObject& screen) {
    using ui::Build;
    using ui::Place;
    namespace anchor = ui::anchor;
    auto& settings = screen.addComponent<SettingsPanel>();
    auto& open =
        Build::button(screen, "SettingsButton", Place::at(anchor::kTopRight, {-40, -40}, {200, 110}, {1, 1}),
                      "Settings", ui::palette::kPanelLight, 26.0f);
    open.bind(settings, "Open");

    auto& dim = Build::panel(screen, "SettingsPanel", Place::fill(), {0, 0, 0, 0.55f}, 0.0f);
    settings.panel = &dim.gameObject();
    auto& card = Build::panel(dim.gameObject(), "Card", Place::at(anchor::kCentre, {0, 0}, {1000, 760}));
    Build::animator(card.gameObject(), "Open");
    Build::text(card.gameObject(), "Title", Place::at(anchor::kTop, {0, -70}, {900, 90}), "Settings", 64,
                true);

    struct Row {
        const char* label;
        const char* down;
        const char* up;
        ui::Text** value;
    };
    const Row rows[] = {{"Master volume", "MasterDown", "MasterUp", &settings.masterText},
                        {"Sound effects", "SoundDown", "SoundUp", &settings.soundText}};
    float y = 150;
    for (const Row& row : rows) {
        auto& group =
            Build::group(card.gameObject(), row.label, Place::at(anchor::kCentre, {0, y}, {880, 120}));
        auto& label = Build::text(group.gameObject(), "Label",
                                  Place::at(anchor::kLeft, {0, 0}, {360, 100}, {0, 0.5f}), row.label, 40);
        label.align = TextAlign::Left;
        Build::button(group.gameObject(), "Down", Place::at(anchor::kRight, {-300, 0}, {110, 110}, {1, 0.5f}),
                      "–")
            .bind(settings, row.down);
        *row.value =
            &Build::text(group.gameObject(), "Value",
                         Place::at(anchor::kRight, {-190, 0}, {200, 100}, {0.5f, 0.5f}), "", 44, true);
        Build::button(group.gameObject(), "Up", Place::at(anchor::kRight, {0, 0}, {110, 110}, {1, 0.5f}), "+")
            .bind(settings, row.up);
        y -= 140;
    }
    const std::pair<const char*, const char*> toggles[] = {{"Display", "ToggleFullscreen"},
                                                           {"Quality", "ToggleShadows"}};
    for (int i = 0; i < 2; ++i) {
        auto& group =
            Build::group(card.gameObject(), toggles[i].first, Place::at(anchor::kCentre, {0, y}, {880, 120}));
        auto& label =
            Build::text(group.gameObject(), "Label", Place::at(anchor::kLeft, {0, 0}, {360, 100}, {0, 0.5f}),
                        toggles[i].first, 40);
        label.align = TextAlign::Left;
        auto& toggle = Build::button(group.gameObject(), "Toggle",
                                     Place::at(anchor::kRight, {0, 0}, {480, 110}, {1, 0.5f}), "",
                                     ui::palette::kPanelLight);
        toggle.bind(settings, toggles[i].second);
        ui::Text*& value = i == 0 ? settings.fullscreenText : settings.shadowsText;
        value = toggle.gameObject().findChild("Label")
                    ? toggle.gameObject().findChild("Label")->getComponent<ui::Text>()
                    : nullptr;
        y -= 140;
    }
    Build::button(card.gameObject(), "Close", Place::at(anchor::kBottom, {0, 50}, {360, 120}, {0.5f, 0}),
                  "Done", ui::palette::kButtonWarm)
        .bind(settings, "Close");
    return settings;
}

}  // namespace gb::scenes
