/*
 * Reads the key hints from a content file and puts them on the fight screen as small chips.
 * Loading starts from the built-in set and overwrites a value only after it has passed its checks,
 * so a bad file still yields a usable set; the faults are logged at the end. The first request for
 * the hints loads them and keeps them with the engine. The display component attaches the chips
 * when it is created, then checks each frame which device is in use and switches the chips when
 * the answer changes.
 */
#include "scenes/fight/KeyHints.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceServices.h"
#include "engine/ui/Build.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace gb::scenes {

namespace {

// Compared with the string's size, which counts bytes, so letters outside ASCII use up more than
// one.
constexpr std::size_t kMaxWords = 40;

// The optional tells hints not read yet from hints already read.
struct SharedKeyHints {
    std::optional<KeyHintSet> hints;
};

/// A short text field: present, a string, not empty and short enough for a chip or a table cell.
bool readWords(const ContentReader& node, std::string_view field, std::string& out) {
    if (!node.has(field)) {
        node.fault(field, "is missing");
        return false;
    }
    // The reader reports a wrong type by adding a fault, not through the returned string, so the
    // count before and after tells whether the read worked.
    const std::size_t before = node.faultCount();
    std::string value = node.string(field);
    if (node.faultCount() != before) return false;
    if (value.empty() || value.size() > kMaxWords) {
        node.fault(field, fmt::format("must be 1 to {} characters", kMaxWords));
        return false;
    }
    // The output is written only on success, so a caller that passes in a default keeps it when
    // the field is bad.
    out = std::move(value);
    return true;
}

// An absent colour is no fault: the value already in the set stays.
void readColour(const ContentReader& colours, std::string_view name, glm::vec4& out) {
    if (colours.has(name)) colours.colour(name, out);
}

// The list is taken whole or not at all. Entries gather in a local vector, and a bad one returns
// before the set is touched. A list with no entries is accepted and clears the built-in hints.
void readFightHints(const ContentReader& root, KeyHintSet& hints) {
    if (!root.has("fight")) return;
    const ContentReader list = root.child("fight");
    if (!list.expectList()) return;
    std::vector<KeyHint> read;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader entry = list.at(i);
        if (!entry.expectObject()) return;
        // The outcome is not checked here, so an extra field does not stop the entry from being
        // used.
        entry.onlyFields({"control", "key", "side", "gap"});
        KeyHint hint;
        // The first bad field ends the check, so a faulty control name means the key is not looked
        // at.
        if (!readWords(entry, "control", hint.control) || !readWords(entry, "key", hint.key)) return;
        if (entry.has("side")) {
            const std::string side = entry.string("side");
            static constexpr std::array<std::pair<std::string_view, KeyHint::Side>, 4> kSides{
                {{"top", KeyHint::Side::Top},
                 {"bottom", KeyHint::Side::Bottom},
                 {"left", KeyHint::Side::Left},
                 {"right", KeyHint::Side::Right}}};
            const auto it =
                std::find_if(kSides.begin(), kSides.end(), [&](const auto& s) { return s.first == side; });
            if (it == kSides.end()) {
                entry.fault("side", "must be top, bottom, left or right");
                return;
            }
            hint.side = it->second;
        }
        if (entry.has("gap")) {
            const std::size_t before = entry.faultCount();
            // A negative gap is allowed and moves the chip back over its control.
            const float gap = entry.number("gap", -200.0f, 200.0f);
            if (entry.faultCount() != before) return;
            // When the entry names no gap this stays unset, and the set's own gap is filled in
            // when the chip is attached.
            hint.gap = gap;
        }
        read.push_back(std::move(hint));
    }
    hints.fight = std::move(read);
}

// Unlike the lists, the fields here stand alone: a bad key still lets a good action or position
// through.
void readBack(const ContentReader& root, KeyHintSet& hints) {
    if (!root.has("back")) return;
    const ContentReader back = root.child("back");
    if (!back.expectObject()) return;
    back.onlyFields({"key", "action", "position"});
    // Starting from the current words means a failed read puts the same words back.
    std::string key = hints.backKey, action = hints.backAction;
    if (back.has("key")) readWords(back, "key", key);
    if (back.has("action")) readWords(back, "action", action);
    hints.backKey = key;
    hints.backAction = action;
    std::array<float, 2> at{};
    if (back.has("position") && back.numbers("position", at)) {
        // Both numbers must pass or neither is used: 40 and 2500 leave the built-in position in
        // place.
        if (std::any_of(at.begin(), at.end(), [](float v) { return v < 0 || v > 2000; }))
            back.fault("position", "each number must be from 0 to 2000");
        else
            hints.backPosition = {at[0], at[1]};
    }
}

// All or nothing, as with the fight hints, and here all four texts are required in each row.
void readControls(const ContentReader& root, KeyHintSet& hints) {
    if (!root.has("controls")) return;
    const ContentReader list = root.child("controls");
    if (!list.expectList()) return;
    std::vector<ControlRow> rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader entry = list.at(i);
        if (!entry.expectObject()) return;
        entry.onlyFields({"action", "keyboard", "gamepad", "touch"});
        ControlRow row;
        if (!readWords(entry, "action", row.action) || !readWords(entry, "keyboard", row.keyboard) ||
            !readWords(entry, "gamepad", row.gamepad) || !readWords(entry, "touch", row.touch))
            return;
        rows.push_back(std::move(row));
    }
    hints.controls = std::move(rows);
}

// Adds 16 units to the font size, so the default size of 30 gives a chip 46 high.
float chipHeight(const KeyHintSet& hints) {
    return hints.fontSize + 16.0f;
}

// Estimates the width from the number of bytes in the name instead of measuring the text. At font
// size 30, "Esc" gives 0.62 * 30 * 3 + 28 = 83.8. The height is the lower limit, so a short name
// never makes a chip narrower than it is tall: at size 60, "F" would come to 65.2 and is raised to
// 76.
float chipWidth(const std::string& key, const KeyHintSet& hints) {
    return std::max(chipHeight(hints), 0.62f * hints.fontSize * static_cast<float>(key.size()) + 28.0f);
}

/// A dark rounded chip with the key's name on it, sized to the name, at `where`.
GameObject& keyChip(GameObject& parent, const std::string& name, const ui::Place& where,
                    const std::string& key, const KeyHintSet& hints) {
    const float height = chipHeight(hints);
    ui::Place place = where;
    // Replaces whatever size the caller's place had, which is why callers pass an empty one.
    place.size = {chipWidth(key, hints), height};
    auto& chip = ui::Build::image(parent, name, place, hints.chipColour, height * 0.3f);
    // A chip on a control must not take the control's touches, nor one on the free screen the camera's.
    chip.blocksTouches = false;
    auto& text = ui::Build::text(chip.gameObject(), "Key", ui::Place::fill(), key, hints.fontSize, true,
                                 hints.textColour);
    text.outlineWidth = 2;
    return chip.gameObject();
}

/// A place just beyond one edge of the parent, `gap` away from it.
ui::Place besideEdge(KeyHint::Side side, float gap) {
    namespace anchor = ui::anchor;
    // The offset is measured from the control's edge to the chip's opposite edge. With Bottom and
    // a gap of 8, the chip's top lies 8 units below the control's bottom, whatever the size of
    // either. Top leaves the switch and is handled by the last return.
    switch (side) {
        case KeyHint::Side::Bottom:
            return ui::Place::at(anchor::kBottom, {0, -gap}, {}, anchor::kTop);
        case KeyHint::Side::Left:
            return ui::Place::at(anchor::kLeft, {-gap, 0}, {}, anchor::kRight);
        case KeyHint::Side::Right:
            return ui::Place::at(anchor::kRight, {gap, 0}, {}, anchor::kLeft);
        case KeyHint::Side::Top:
            break;
    }
    return ui::Place::at(anchor::kTop, {0, gap}, {}, anchor::kBottom);
}

}  // namespace

// Does not fail outright: a file that can't be read gives the built-in set and its faults in the
// log.
KeyHintSet loadKeyHints(const std::filesystem::path& file, Log& log) {
    KeyHintSet hints;
    const ContentReader root = ContentReader::load(file);
    if (root.ok() && root.expectObject()) {
        root.onlyFields({"about", "fontSize", "gap", "colours", "fight", "back", "controls"});
        hints.fontSize = root.numberOr("fontSize", hints.fontSize, 12.0f, 120.0f);
        hints.gap = root.numberOr("gap", hints.gap, -200.0f, 200.0f);
        if (root.has("colours")) {
            const ContentReader colours = root.child("colours");
            if (colours.expectObject()) {
                colours.onlyFields({"chip", "text"});
                readColour(colours, "chip", hints.chipColour);
                readColour(colours, "text", hints.textColour);
            }
        }
        readFightHints(root, hints);
        readBack(root, hints);
        readControls(root, hints);
    }
    // Stands outside the check above, so the faults of a file that did not load are logged too.
    for (const std::string& fault : root.faults()) log.warnf("{}; the built-in value is kept", fault);
    return hints;
}

// The file is read once per engine, so later edits to it do not show until the engine is started
// anew. The reference points into the engine's shared values and must not outlive them.
const KeyHintSet& keyHints(Engine& engine) {
    auto& shared = engine.values().get<SharedKeyHints>();
    if (!shared.hints) shared.hints = loadKeyHints(contentDir() / "layout" / "key_hints.json", engine.log());
    return *shared.hints;
}

// The comparison is exact, including upper and lower case.
bool isPhone(const std::string& platformName) {
    return platformName == "Android" || platformName == "iOS";
}

std::vector<GameObject*> attachKeyHints(GameObject& fightScreen, const KeyHintSet& hints) {
    namespace anchor = ui::anchor;
    std::vector<GameObject*> chips;
    for (const KeyHint& hint : hints.fight) {
        GameObject* control = fightScreen.findDescendant(hint.control);
        // A control that is not on this screen is passed over without a warning.
        if (!control) continue;
        chips.push_back(&keyChip(*control, "KeyHint", besideEdge(hint.side, hint.gap.value_or(hints.gap)),
                                 hint.key, hints));
    }
    // The back key has no control to sit on: its chip and what it does, side by side in one group.
    const float height = chipHeight(hints);
    const float keyWidth = chipWidth(hints.backKey, hints);
    // The action text is estimated like the chip, with a wider share per letter: "Back" at size 30
    // gives 0.7 * 30 * 4 + 8 = 92. With the 83.8 of "Esc" and the space of 14, the group is 189.8
    // wide.
    const float actionWidth = 0.7f * hints.fontSize * static_cast<float>(hints.backAction.size()) + 8.0f;
    constexpr float kSpace = 14.0f;
    auto& back =
        ui::Build::group(fightScreen, "BackKeyHint",
                         ui::Place::at(anchor::kBottomLeft, hints.backPosition,
                                       {keyWidth + kSpace + actionWidth, height}, anchor::kBottomLeft));
    keyChip(back.gameObject(), "Chip", ui::Place::at(anchor::kLeft, {0, 0}, {}, anchor::kLeft), hints.backKey,
            hints);
    auto& action =
        ui::Build::text(back.gameObject(), "Action",
                        ui::Place::at(anchor::kRight, {0, 0}, {actionWidth, height}, anchor::kRight),
                        hints.backAction, hints.fontSize, true, hints.textColour);
    // The text box sits at the group's right end, so aligning left starts the word right after the
    // space.
    action.align = TextAlign::Left;
    action.outlineWidth = 3;
    // The group goes into the list, not the chip inside it, so hiding it hides the key and its
    // word together.
    chips.push_back(&back.gameObject());
    return chips;
}

void KeyHintDisplay::onCreated() {
    if (fightScreen) chips = attachKeyHints(*fightScreen, keyHints(engine()));
    // Matches the state of chips just built, which are active; the first frame then hides them if
    // they should not show.
    showing_ = true;
}

void KeyHintDisplay::onFrame() {
    // Without device services the platform counts as not a phone, and below, without input, the
    // keyboard counts as in use, so both cases lean towards showing the hints.
    const bool phone = engine().hasDevice() && isPhone(engine().device().platformName());
    const bool keyboard = !engine().hasInput() || engine().input().lastDevice() == InputDevice::KeyboardMouse;
    const bool show = !phone && keyboard;
    // The chips are touched only on a change, not on every frame.
    if (show == showing_) return;
    showing_ = show;
    for (GameObject* chip : chips) chip->setActive(show);
}

// After cloning, the pointers must lead to the copy's own objects, or the copy would switch the
// original's chips.
void KeyHintDisplay::remapReferences(const CloneMap& map) {
    map.remap(fightScreen);
    // The loop variable is a reference to the pointer, so the remapping changes the stored entry
    // and not a local copy.
    for (GameObject*& chip : chips) map.remap(chip);
}

}  // namespace gb::scenes
