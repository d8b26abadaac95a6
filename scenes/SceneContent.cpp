/*
 * Reads the scene settings over a complete set of defaults and accepts the file only as a whole.
 * The readers add faults to one list that the root can see, and reading goes on after a fault so
 * that one start reports them all. At the end a single fault is enough to drop everything read.
 */
#include "scenes/SceneContent.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace gb::scenes {
namespace {

// A missing field gives black. A bad channel stops the loop with the earlier ones already set:
// [0.2, 2, 0.5] returns (0.2, 0, 0), which does no harm because the fault discards the whole file.
glm::vec3 colour(const ContentReader& r, std::string_view field) {
    const ContentReader c = r.child(field);
    glm::vec3 out(0);
    if (!c.present()) return out;
    if (!c.isArray() || c.size() != 3) {
        r.fault(field,
                fmt::format("must be three numbers [r, g, b], not {}", ContentReader::shown(c.json())));
        return out;
    }
    for (int i = 0; i < 3; ++i) {
        const auto& v = c.json()[static_cast<std::size_t>(i)];
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
            r.fault(field, fmt::format("each colour channel must be a number from 0 to 1, not {}",
                                       ContentReader::shown(v)));
            return out;
        }
        out[i] = v.get<float>();
    }
    return out;
}

Palette palette(const ContentReader& r) {
    return {colour(r, "floor"), colour(r, "wall"), colour(r, "accent"), colour(r, "sky")};
}

SceneContent defaults() {
    SceneContent c;
    static constexpr int kLayouts[] = {9, 16, 25, 25, 36};
    // Slot i holds arena i + 1, so slot 2 is "Arena 3" with 25 layouts.
    for (int i = 0; i < 5; ++i)
        c.arenas[i] = {i + 1, "Arena " + std::to_string(i + 1), kLayouts[i], 1.0f, {}};
    return c;
}

}  // namespace

SceneContent loadSceneContent(const std::filesystem::path& file, Log& log) {
    const ContentReader root = ContentReader::load(file);
    SceneContent c = defaults();
    const ContentReader intro = root.child("intro");
    c.introTime = intro.number("time", 0.1f, 600.0f);
    c.introIsTesting = intro.booleanOr("isTesting", false);
    c.garagePalette = palette(root.child("garage").child("palette"));
    const ContentReader arenas = root.child("arenas");
    if (arenas.present() && arenas.size() != 5) root.fault("arenas", "must list the five arenas");
    // The bound keeps a list of six or more from running past the array.
    for (std::size_t i = 0; i < std::min<std::size_t>(arenas.size(), 5); ++i) {
        const ContentReader a = arenas.at(i);
        ArenaSetup& s = c.arenas[i];
        // The order is checked only if the number itself was read without a fault, so one mistake
        // is not reported twice. The entry at index 2 must say 3.
        const std::size_t before = a.faultCount();
        s.arena = a.integer("arena", 1, 5);
        if (a.faultCount() == before && s.arena != static_cast<int>(i) + 1)
            a.fault("arena", "arenas must be listed in order 1 … 5");
        s.name = a.string("name");
        s.layouts = a.integer("layouts", 0, 200);
        s.backKeyDelay = a.number("backKeyDelay", 0.0f, 60.0f);
        s.palette = palette(a.child("palette"));
    }
    if (root.ok()) return c;
    for (const std::string& fault : root.faults()) log.error(fault);
    log.warn("Using the built-in scene settings");
    // Fresh defaults are returned because `c` may be half overwritten.
    return defaults();
}

}  // namespace gb::scenes
