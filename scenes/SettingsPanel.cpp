/*
 * Shows and changes the player's settings, and builds the panel that does it. A button press runs
 * an operation by name, the operation writes to the engine's settings, and refresh() then copies
 * the stored values back into the labels, so the labels never hold state of their own.
 * buildSettingsPanel() makes the component first, then the objects, and fills in the component's
 * pointers as it goes. The right half of the panel is a list of controls, read from a file with a
 * built-in list behind it.
 */
#include "scenes/SettingsPanel.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/UserSettings.h"
#include "engine/ui/Build.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace gb::scenes {

// The panel is built visible and its value labels hold no real values yet, so the first update
// hides it and fills them in.
void SettingsPanel::onFirstUpdate() {
    if (panel) panel->setActive(false);
    refresh();
}

void SettingsPanel::open() {
    if (panel) panel->setActive(true);
    // Settings can change while the panel is closed, for example through another panel, so the
    // labels are read again at each opening.
    refresh();
}

void SettingsPanel::close() {
    if (panel) panel->setActive(false);
}

namespace {
// Rounds to the nearest whole number. Repeated steps of 0.1 drift to values such as 0.5999999,
// which cutting off would show as 59 instead of 60.
int percent(float v) {
    return static_cast<int>(std::lround(v * 100.0f));
}
}  // namespace

// Nothing is clamped here: at 0.05 a press passes -0.05 to the setter. The refresh reads the
// volume back, so the label shows what the settings kept and not what was asked for. The other
// volume operations work the same way.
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
// The new state comes from the stored one and not from the label, so it stays right even when the
// label is missing.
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

// Labels that were never set are skipped. Without engine settings the texts stay as they were
// built.
void SettingsPanel::refresh() {
    if (!engine().hasSettings()) return;
    const UserSettings& s = engine().settings();
    if (masterText) masterText->text = fmt::format("{} %", percent(s.masterVolume()));
    if (soundText) soundText->text = fmt::format("{} %", percent(s.soundVolume()));
    if (fullscreenText) fullscreenText->text = s.fullscreen() ? "Full screen" : "Window";
    if (shadowsText) shadowsText->text = s.shadows() ? "High (shadows)" : "Low (no shadows)";
}

// The table is made on the first call and shared by all panels of this class. The names are the
// link to the buttons: the strings given to bind() in the build functions below must match them
// exactly.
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

// After cloning, the copied pointers still name the first panel's objects, and a press on the copy
// would change the wrong labels. A new pointer field in the class needs a line here too.
void SettingsPanel::remapReferences(const CloneMap& map) {
    map.remap(panel);
    map.remap(masterText);
    map.remap(soundText);
    map.remap(fullscreenText);
    map.remap(shadowsText);
}

ControlsCard ControlsCard::builtIn() {
    return {"CONTROLS",
            {{"Move", "W A S D · left stick · on-screen stick"},
             {"Attack", "Space · X · the attack button"},
             {"Fists or gun", "the FISTS and GUN buttons"},
             {"Plasma", "F, then click a target · R shoulder"},
             {"Shield", "Shift · L shoulder · SHIELD"},
             {"Turn camera", "drag on the free screen"},
             {"Zoom", "mouse wheel"},
             {"Back", "Escape · B or Back"},
             {"Full screen", "F11"},
             {"Garage", "Enter go in, collect · Escape back"},
             {"Level map", "Left / Right to the next arena"}}};
}

// The file's card is collected in `read` while `card` keeps the built-in one, and one of the two
// is returned whole, so rows from the two never mix. Only a missing title is borrowed from the
// built-in card.
ControlsCard readControlsCard(const std::filesystem::path& file, Log& log) {
    // More rows than the card has room for would be drawn too small to read.
    constexpr std::size_t kMostRows = 14;
    ControlsCard card = ControlsCard::builtIn();
    const ContentReader root = ContentReader::load(file);
    ControlsCard read;
    if (root.ok() && root.expectObject()) {
        root.onlyFields({"title", "rows"});
        read.title = root.stringOr("title", card.title);
        const ContentReader rows = root.child("rows");
        if (rows.expectList()) {
            if (rows.size() > kMostRows)
                rows.fault("", fmt::format("{} rows, at most {} fit on the card", rows.size(), kMostRows));
            // A list that is too long is reported above and then cut: of 20 rows, the first 14 are
            // kept.
            for (std::size_t i = 0; i < rows.size() && i < kMostRows; ++i) {
                const ContentReader row = rows.at(i);
                if (!row.expectObject()) continue;
                row.onlyFields({"action", "keys"});
                // Faults made through `row` show up in the root's count, so comparing it before
                // and after tells whether either text was bad. The row is dropped in that case and
                // the loop carries on with the next.
                const std::size_t before = root.faultCount();
                ControlsCard::Row r{row.string("action"), row.string("keys")};
                if (root.faultCount() == before) read.rows.push_back(std::move(r));
            }
        }
    }
    for (const std::string& fault : root.faults()) log.warnf("{}", fault);
    // With no row left, a title from the file is dropped as well. The extra warning is for a file
    // that was found but gave nothing to show.
    if (read.rows.empty()) {
        if (root.present())
            log.warnf("{}: no usable row; the built-in controls card is shown", file.filename().string());
        return card;
    }
    return read;
}

namespace {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;

// The card's two columns, as offsets from its centre: the settings on the left, the controls on the right.
constexpr glm::vec2 kCardSize{1720, 900};
// The left column spans -820 to -40, which leaves 40 units to the card's edge at -860. The
// controls card, 800 wide round 430, begins at 30, so 70 units lie between the two.
constexpr float kLeftColumnX = -430, kColumnWidth = 780;

// Each table entry gives one row: a caption, two buttons and the value between them.
void buildVolumeRows(GameObject& card, SettingsPanel& settings) {
    struct Row {
        const char* label;
        const char* down;
        const char* up;
        // Points at the panel's own pointer field, so the loop can store the new text straight
        // into masterText or soundText, where refresh() looks for it.
        ui::Text** value;
        float y;
    };
    // Row centres are 130 apart and rows 120 high, which leaves a gap of 10. The toggle rows carry
    // on the same spacing at -30 and -160.
    const Row rows[] = {{"Master volume", "MasterDown", "MasterUp", &settings.masterText, 230},
                        {"Sound effects", "SoundDown", "SoundUp", &settings.soundText, 100}};
    for (const Row& row : rows) {
        auto& group = Build::group(card, row.label,
                                   Place::at(anchor::kCentre, {kLeftColumnX, row.y}, {kColumnWidth, 120}));
        auto& label = Build::text(group.gameObject(), "Label",
                                  Place::at(anchor::kLeft, {0, 0}, {340, 100}, {0, 0.5f}), row.label, 40);
        label.align = TextAlign::Left;
        // "–", the value and "+" each keep their own room, so "100 %" never runs into a button.
        Build::button(group.gameObject(), "Down", Place::at(anchor::kRight, {-310, 0}, {110, 110}, {1, 0.5f}),
                      "–")
            .bind(settings, row.down);
        *row.value =
            &Build::text(group.gameObject(), "Value",
                         Place::at(anchor::kRight, {-210, 0}, {170, 100}, {0.5f, 0.5f}), "", 44, true);
        Build::button(group.gameObject(), "Up", Place::at(anchor::kRight, {0, 0}, {110, 110}, {1, 0.5f}), "+")
            .bind(settings, row.up);
    }
}

void buildToggleRows(GameObject& card, SettingsPanel& settings) {
    struct Toggle {
        const char* label;
        const char* operation;
        ui::Text** value;
        float y;
    };
    const Toggle toggles[] = {{"Display", "ToggleFullscreen", &settings.fullscreenText, -30},
                              {"Quality", "ToggleShadows", &settings.shadowsText, -160}};
    for (const Toggle& t : toggles) {
        auto& group =
            Build::group(card, t.label, Place::at(anchor::kCentre, {kLeftColumnX, t.y}, {kColumnWidth, 120}));
        auto& label = Build::text(group.gameObject(), "Label",
                                  Place::at(anchor::kLeft, {0, 0}, {300, 100}, {0, 0.5f}), t.label, 40);
        label.align = TextAlign::Left;
        // Built with a word so the button has a label for the current choice to go in.
        auto& toggle = Build::button(group.gameObject(), "Toggle",
                                     Place::at(anchor::kRight, {0, 0}, {440, 110}, {1, 0.5f}), "…",
                                     ui::palette::kPanelLight);
        toggle.bind(settings, t.operation);
        // Here the value is the button's own caption, so the current choice is written on the
        // button that changes it. If the caption is not found the field becomes null, which
        // refresh() skips.
        GameObject* word = toggle.gameObject().findChild("Label");
        ui::Text* value = word ? word->getComponent<ui::Text>() : nullptr;
        if (value) value->fontSize = 38;
        *t.value = value;
    }
}

void buildControlsCard(GameObject& card, const ControlsCard& controls) {
    constexpr glm::vec2 kSize{800, 800};
    auto& panel = Build::panel(card, "Controls", Place::at(anchor::kCentre, {430, -10}, kSize),
                               ui::palette::kPanelLight, 26);
    Build::text(panel.gameObject(), "Title", Place::at(anchor::kTop, {0, -20}, {740, 70}, {0.5f, 1}),
                controls.title, 44, true, ui::palette::kText);
    // The rows share the room under the title; a long list gets shorter rows, never more than the card.
    const float top = kSize.y * 0.5f - 110, bottom = -kSize.y * 0.5f + 24;
    // The room is 290 - (-376) = 666 units. Up to ten rows get the full 66, the built-in eleven
    // get about 60.5, and the limit of fourteen gives about 47.6.
    const float rowHeight = std::min(66.0f, (top - bottom) / static_cast<float>(controls.rows.size()));
    for (std::size_t i = 0; i < controls.rows.size(); ++i) {
        // The half step gives the row's centre and not its top edge: with eleven rows the first
        // sits at about 259.7.
        const float y = top - rowHeight * (static_cast<float>(i) + 0.5f);
        auto& row = Build::group(panel.gameObject(), "Row" + std::to_string(i),
                                 Place::at(anchor::kCentre, {0, y}, {740, rowHeight}));
        auto& action = Build::text(row.gameObject(), "Action",
                                   Place::at(anchor::kLeft, {0, 0}, {220, rowHeight}, {0, 0.5f}),
                                   controls.rows[i].action, 30, true, ui::palette::kTextDim);
        action.align = TextAlign::Left;
        auto& keys = Build::text(row.gameObject(), "Keys",
                                 Place::at(anchor::kRight, {0, 0}, {500, rowHeight}, {1, 0.5f}),
                                 controls.rows[i].keys, 30, false, ui::palette::kText);
        keys.align = TextAlign::Left;
    }
}

}  // namespace

// The component and the opening button sit on the screen itself, outside the panel that is hidden,
// so closing the panel leaves both in place. The component must exist before the buttons, which
// are bound to it.
SettingsPanel& buildSettingsPanel(GameObject& screen) {
    auto& settings = screen.addComponent<SettingsPanel>();
    auto& open =
        Build::button(screen, "SettingsButton", Place::at(anchor::kTopRight, {-40, -40}, {200, 110}, {1, 1}),
                      "Settings", ui::palette::kPanelLight, 26.0f);
    open.bind(settings, "Open");

    // The dimmed sheet fills the screen and is the parent of the card, so switching this one
    // object hides or shows everything.
    auto& dim = Build::panel(screen, "SettingsPanel", Place::fill(), {0, 0, 0, 0.55f}, 0.0f);
    // While it is open nothing under it can be used, and no other box opens over it.
    Build::element(dim.gameObject()).modal = true;
    settings.panel = &dim.gameObject();
    auto& card = Build::panel(dim.gameObject(), "Card", Place::at(anchor::kCentre, {0, 0}, kCardSize));
    Build::animator(card.gameObject(), "Open");
    Build::text(card.gameObject(), "Title", Place::at(anchor::kTop, {kLeftColumnX, -50}, {kColumnWidth, 90}),
                "Settings", 64, true);
    buildVolumeRows(card.gameObject(), settings);
    buildToggleRows(card.gameObject(), settings);
    auto& done = Build::button(card.gameObject(), "Close",
                               Place::at(anchor::kBottom, {kLeftColumnX, 50}, {360, 120}, {0.5f, 0}), "Done",
                               ui::palette::kButtonWarm);
    done.bind(settings, "Close");
    done.shortcutKey = Key::Escape;
    // The file is read once, as the panel is built; later changes to it show only when a panel is
    // built again.
    buildControlsCard(card.gameObject(), readControlsCard(contentDir() / "layout" / "controls.json",
                                                          screen.scene().engine().log()));
    return settings;
}

}  // namespace gb::scenes
