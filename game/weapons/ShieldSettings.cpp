/*
 * Reads the shield's JSON over the struct's defaults and turns the resulting width and arc into
 * flat panel segments. The readers compare the fault count before and after a read and write to
 * the settings only if it did not rise, so a rejected field leaves its default in place. Loading
 * therefore yields a complete set of values even when the file is bad, with the faults handed back
 * beside it.
 */
#include "game/weapons/ShieldSettings.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace gb::game {
namespace {

/// N numbers in min … max; the built-in ones stay unless the whole list fits.
template <std::size_t N>
void readNumbers(const ContentReader& node, std::string_view field, float min, float max,
                 std::array<float*, N> out) {
    const ContentReader list = node.child(field);
    if (!list.present()) return;
    if (!list.isArray() || list.size() != N) {
        node.fault(field, fmt::format("must list {} numbers, not {}", N, ContentReader::shown(list.json())));
        return;
    }
    // Values gather here first, so one bad entry drops the whole list: with a maximum of 2, {0.5,
    // 5, 0.05} changes none of the three numbers rather than mixing file and built-in values.
    std::array<float, N> read{};
    bool fits = true;
    for (std::size_t i = 0; i < N; ++i) {
        const ContentReader entry = list.at(i);
        // The reader returns a number even when it records a fault, so only the count tells
        // whether the entry was accepted.
        const std::size_t before = entry.faultCount();
        read[i] = entry.number("", min, max);
        fits = fits && entry.faultCount() == before;
    }
    if (!fits) return;
    for (std::size_t i = 0; i < N; ++i) *out[i] = read[i];
}

void readNumber(const ContentReader& node, std::string_view field, float min, float max, float& out) {
    const std::size_t before = node.faultCount();
    const float value = node.number(field, min, max);
    if (node.faultCount() == before) out = value;
}

}  // namespace

ShieldSettings ShieldSettings::load(const std::filesystem::path& file, std::vector<std::string>& faults) {
    ShieldSettings s;
    const ContentReader root = ContentReader::load(file);
    if (root.present() && root.expectObject()) {
        root.onlyFields({"about", "piece", "button"});
        const ContentReader piece = root.child("piece");
        // The two sections are independent: a faulty piece section does not keep the button
        // section from being read.
        if (piece.expectObject()) {
            piece.onlyFields({"halfExtents", "offset", "arcDegrees", "segments", "raiseSeconds"});
            // Thinner than 2 cm a fast fist could pass through it in one step; wider than 2 m it would
            // sweep the whole arena's middle.
            readNumbers<3>(piece, "halfExtents", 0.01f, 2.0f,
                           {&s.halfExtents.x, &s.halfExtents.y, &s.halfExtents.z});
            readNumbers<3>(piece, "offset", -3.0f, 3.0f, {&s.offset.x, &s.offset.y, &s.offset.z});
            readNumber(piece, "arcDegrees", 0.0f, 180.0f, s.arcDegrees);
            const std::size_t before = piece.faultCount();
            const int segments = piece.integer("segments", 1, 9);
            if (piece.faultCount() == before) s.segments = segments;
            readNumber(piece, "raiseSeconds", 0.01f, 2.0f, s.raiseSeconds);
        }
        const ContentReader button = root.child("button");
        if (button.expectObject()) {
            button.onlyFields({"position", "size", "ring"});
            readNumbers<2>(button, "position", -4000.0f, 4000.0f, {&s.buttonPosition.x, &s.buttonPosition.y});
            // A touch target smaller than 96 units is hard to hit with a thumb.
            readNumber(button, "size", 96.0f, 600.0f, s.buttonSize);
            readNumber(button, "ring", 0.0f, 80.0f, s.ringWidth);
        }
    }
    // Appended after both sections are read, and without clearing, so a caller can gather the
    // faults of several loads in one list.
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    return s;
}

// The segments' widths follow from cutting the arc into equal steps; a count below 1 is treated as
// 1, which keeps the divisions by it valid.
std::vector<ShieldSettings::Segment> ShieldSettings::segmentPlaces() const {
    std::vector<Segment> out;
    const int n = std::max(1, segments);
    const float count = static_cast<float>(n);
    const float arc = glm::radians(arcDegrees);
    const float width = 2.0f * halfExtents.x;
    // Below about 0.06 degrees the radius, width / arc, would grow without bound or divide by
    // zero, so the segments lie side by side on a line. A width of 1.7 in two segments gives
    // centres at x -0.425 and 0.425, each with half width 0.425.
    if (arc < 1e-3f) {
        for (int i = 0; i < n; ++i)
            out.push_back({{(static_cast<float>(i) + 0.5f - 0.5f * count) * width / count, 0, 0},
                           0.0f,
                           halfExtents.x / count});
        return out;
    }
    // Chords of a circle whose arc of `arc` radians is the panel's width, the arc's middle at the origin.
    const float radius = width / arc;
    const float step = arc / count;
    // Distance from the circle's centre to the middle of a chord, a little less than the radius.
    // With width 1.7, 150 degrees and 7 segments the radius is about 0.649, a step 21.4 degrees
    // and this 0.638. The middle segment then has yaw 0 and z -0.011; the first has yaw -64.3, x
    // -0.575 and z -0.373, so the ends bend back.
    const float toChord = radius * std::cos(0.5f * step);
    for (int i = 0; i < n; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * step - 0.5f * arc;
        out.push_back({{toChord * std::sin(a), 0, toChord * std::cos(a) - radius},
                       glm::degrees(a),
                       radius * std::sin(0.5f * step)});
    }
    return out;
}

ShieldSettings ShieldSettings::shipped(Engine& engine) {
    std::vector<std::string> faults;
    ShieldSettings s = load(contentDir() / "weapons" / "shield.json", faults);
    // Faults are logged and do not stop the load; the caller gets usable settings either way.
    for (const std::string& fault : faults) engine.log().warn(fault);
    if (!faults.empty()) engine.log().warn("The shield keeps its built-in value for each of these fields");
    return s;
}

}  // namespace gb::game
