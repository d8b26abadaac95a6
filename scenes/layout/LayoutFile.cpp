/*
 * Overlays the values of a JSON layout onto boxes and colours that already hold their built-in
 * ones, writing straight through the pointers in the entry spans. Points, pairs and font sizes are
 * stored only after they pass their checks, so a bad field leaves its built-in value standing
 * while its neighbours are still read. The readers report faults as they go, and readLayoutFile
 * takes them all from the root reader at the end to log and return them.
 */
#include "scenes/layout/LayoutFile.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace gb::scenes {
namespace {

namespace anchor = ui::anchor;

struct NamedPoint {
    std::string_view name;
    glm::vec2 point;
};
constexpr NamedPoint kPoints[] = {
    {"bottomLeft", anchor::kBottomLeft},   {"bottom", anchor::kBottom},
    {"bottomRight", anchor::kBottomRight}, {"left", anchor::kLeft},
    {"centre", anchor::kCentre},           {"right", anchor::kRight},
    {"topLeft", anchor::kTopLeft},         {"top", anchor::kTop},
    {"topRight", anchor::kTopRight},
};

// Far beyond any screen, but small enough that a slip of the keyboard is caught.
constexpr float kMaxOffset = 10000.0f;
constexpr float kMaxFontSize = 400.0f;

// On false, `out` may already hold the first number, so a caller may use it only when the result
// is true.
bool twoNumbers(const nlohmann::json& v, std::array<float, 2>& out) {
    if (!v.is_array() || v.size() != 2) return false;
    for (std::size_t i = 0; i < 2; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

/// A point of a box: by name, or as two shares of its width and height.
void readPoint(const ContentReader& box, std::string_view field, glm::vec2& out) {
    const ContentReader v = box.child(field);
    // A missing point ends here with `out` untouched.
    if (!v.present()) return;
    if (v.json().is_string()) {
        const std::string name = v.json().get<std::string>();
        // Names must match exactly, case included; an unknown one drops out of the loop to the
        // fault below.
        for (const NamedPoint& p : kPoints)
            if (p.name == name) {
                out = p.point;
                return;
            }
    } else if (std::array<float, 2> xy{}; twoNumbers(v.json(), xy)) {
        // [0.5, 1] is taken, while [0.5, 1.2] falls through to the fault, since a point must lie
        // within its box.
        if (xy[0] >= 0 && xy[0] <= 1 && xy[1] >= 0 && xy[1] <= 1) {
            out = {xy[0], xy[1]};
            return;
        }
    }
    box.fault(field,
              fmt::format("must be a point name (bottomLeft, bottom, bottomRight, left, centre, right, "
                          "topLeft, top, topRight) or two shares [x, y] from 0 to 1, not {}",
                          ContentReader::shown(v.json())));
}

/// Two numbers [x, y], each in min … max.
void readPair(const ContentReader& box, std::string_view field, float min, float max, glm::vec2& out) {
    std::array<float, 2> xy{};
    if (!box.numbers(field, xy)) return;
    // Both numbers are checked before either is stored, so a position of [40, 20000] keeps the
    // whole built-in pair instead of moving x alone.
    if (xy[0] < min || xy[0] > max || xy[1] < min || xy[1] > max) {
        box.fault(field, fmt::format("each number must be from {} to {}", min, max));
        return;
    }
    out = {xy[0], xy[1]};
}

// Updates one box in place. The box's present values decide which fields are allowed, so it must
// still hold its built-in entry when this is called.
void readBox(const ContentReader& boxes, const LayoutBoxEntry& entry) {
    const ContentReader box = boxes.child(entry.name);
    if (!box.expectObject()) return;
    LayoutBox& b = *entry.box;
    // The fields this entry uses: words and steps only where the built-in entry has them.
    std::vector<std::string_view> known = {"anchor", "position", "size", "pivot"};
    if (b.fontSize > 0) known.push_back("fontSize");
    if (b.step != glm::vec2(0)) known.push_back("step");
    box.onlyFields(known);
    readPoint(box, "anchor", b.anchor);
    readPair(box, "position", -kMaxOffset, kMaxOffset, b.position);
    readPair(box, "size", 0.0f, kMaxOffset, b.size);
    readPoint(box, "pivot", b.pivot);
    if (b.fontSize > 0) {
        // A failed read shows only in the fault count, so the size is stored only if the count has
        // not grown. The lower limit of 1 also keeps an entry with words from being set to 0,
        // which marks one without.
        const std::size_t before = box.faultCount();
        const float size = box.number("fontSize", 1.0f, kMaxFontSize);
        if (box.faultCount() == before) b.fontSize = size;
    }
    if (b.step != glm::vec2(0)) readPair(box, "step", -kMaxOffset, kMaxOffset, b.step);
}

/// sRGB with straight alpha: [r, g, b, a], each from 0 to 1.
void readColour(const ContentReader& colours, const LayoutColourEntry& entry) {
    colours.colour(entry.name, *entry.colour);
}

/// Faults every entry of `section` that the screen has no entry of that name for.
template <class Entry>
void onlyEntries(const ContentReader& section, std::span<const Entry> entries, std::string_view what) {
    for (const ContentReader& f : section.fields())
        if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return f.key() == e.name; }))
            section.fault(f.key(), fmt::format("this screen has no {} of that name, so it is ignored", what));
}

}  // namespace

std::vector<std::string> readLayoutFile(const std::filesystem::path& file,
                                        std::span<const LayoutBoxEntry> boxes,
                                        std::span<const LayoutColourEntry> colours, Log& log) {
    const ContentReader root = ContentReader::load(file);
    if (!root.ok()) {
        // Nothing has been written to the boxes or colours yet, so an unreadable file leaves the
        // whole layout built in.
        for (const std::string& fault : root.faults()) log.warnf("{}; the built-in layout is used", fault);
        return root.faults();
    }
    if (root.expectObject()) {
        root.onlyFields({"colours", "boxes"});
        const ContentReader colourList = root.child("colours");
        if (colourList.expectObject()) {
            // Names are matched both ways: this reports names in the file that the screen lacks,
            // and the loop after it looks up each entry the screen has.
            onlyEntries(colourList, colours, "colour");
            for (const LayoutColourEntry& entry : colours) readColour(colourList, entry);
        }
        const ContentReader boxList = root.child("boxes");
        if (boxList.expectObject()) {
            onlyEntries(boxList, boxes, "box");
            for (const LayoutBoxEntry& entry : boxes) readBox(boxList, entry);
        }
    }
    for (const std::string& fault : root.faults()) log.warnf("{}; the built-in value is kept", fault);
    return root.faults();
}

}  // namespace gb::scenes
