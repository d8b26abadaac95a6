/*
 * Turns an arena's data file into an ArenaSet and keeps the result for later callers. Reading
 * starts from the built-in set and overwrites it part by part, so a field left out keeps a usable
 * value. The order matters: materials come first because walls, floor and props name them, and the
 * play area and ground reach come before the props, which are tested against both. Faults collect
 * in one list without stopping the reading; a bad prop is dropped alone, while a bad play area
 * drops the whole set.
 */
#include "scenes/arena/ArenaSet.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace gb::scenes {
namespace {

using Materials = std::map<std::string, Material, std::less<>>;

/// More pieces than this is a file gone wrong (a repeat count typed with an extra zero), not a set.
constexpr std::size_t kMaxProps = 2000;

/// A colour [r, g, b] of channels 0 … 1; `fallback` when it is missing or wrong (a fault either way).
glm::vec3 colourOf(const ContentReader& r, std::string_view field, glm::vec3 fallback) {
    float c[3];
    if (!r.numbers(field, c)) return fallback;
    // One bad channel rejects all three: [0.2, 1.5, 0.3] gives the fallback, not a mixture.
    for (const float v : c)
        if (v < 0.0f || v > 1.0f) {
            r.fault(field, fmt::format("each colour channel must be from 0 to 1, not {}", v));
            return fallback;
        }
    return {c[0], c[1], c[2]};
}

/// A point on the floor [x, z], or [x, y, z] for one above it.
bool pointOf(const ContentReader& r, std::string_view field, glm::vec3& out) {
    // `out` is written only on success, so after a false result the caller's default still stands.
    const ContentReader p = r.child(field);
    if (!p.present()) return false;
    if (p.size() == 2) {
        float xz[2];
        if (!r.numbers(field, xz)) return false;
        // The second number of the short form is z: [3, -5] becomes (3, 0, -5).
        out = {xz[0], 0.0f, xz[1]};
        return true;
    }
    float xyz[3];
    if (p.size() != 3) {
        r.fault(field, fmt::format("must be [x, z] or [x, y, z], not {}", ContentReader::shown(p.json())));
        return false;
    }
    if (!r.numbers(field, xyz)) return false;
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
}

Material readMaterial(const ContentReader& m) {
    Material out =
        Material::paint(colourOf(m, "colour", glm::vec3(0.5f)), m.numberOr("roughness", 0.5f, 0, 1));
    out.metalness = m.numberOr("metalness", 0.0f, 0, 1);
    // The strength is read only together with a glow colour; without one the material keeps the
    // emissive values that paint() gave it.
    if (m.has("glow")) {
        out.emissive = colourOf(m, "glow", glm::vec3(0.0f));
        out.emissiveStrength = m.numberOr("glowStrength", 2.0f, 0, 20);
    }
    out.tileSize = m.numberOr("tileSize", 0.0f, 0, 50);
    out.tileContrast = m.numberOr("tileContrast", 1.0f, 0, 4);
    out.castsShadow = m.booleanOr("castsShadow", true);
    return out;
}

Materials readMaterials(const ContentReader& file) {
    Materials out;
    const ContentReader list = file.child("materials");
    if (!list.expectObject()) return out;
    for (const ContentReader& m : list.fields()) {
        m.onlyFields({"colour", "roughness", "metalness", "glow", "glowStrength", "tileSize", "tileContrast",
                      "castsShadow"});
        // A material with a faulty field is still stored, with the default in that field, so the
        // walls and props that name it do not each add a fault of their own.
        out[m.key()] = readMaterial(m);
    }
    return out;
}

/// The material named by `field`; false (with a fault) for a name the file does not define.
bool materialOf(const ContentReader& r, std::string_view field, const Materials& materials, Material& out,
                std::string* name = nullptr) {
    const std::string n = r.string(field);
    // On false `out` is left alone, so the wall or floor concerned keeps its built-in material.
    if (!r.has(field) || n.empty()) return false;
    const auto it = materials.find(n);
    if (it == materials.end()) {
        r.fault(field, fmt::format("names no material of the file's \"materials\": \"{}\"", n));
        return false;
    }
    out = it->second;
    if (name) *name = n;
    return true;
}

// Works in two stages. The fields are read first, and only if that added no fault are the start
// points tested against the finished shape. True means that neither stage found anything wrong,
// and read() uses the props only then.
bool readPlayArea(const ContentReader& r, PlayArea& a) {
    const std::size_t before = r.faultCount();
    if (!r.expectObject()) return false;
    r.onlyFields({"shape", "centre", "halfExtents", "radius", "sides", "turn", "playerSpawn", "bossPoint",
                  "spawnRing"});
    const std::string shape = r.string("shape");
    if (shape == "rectangle") {
        a.shape = PlayArea::Shape::Rectangle;
        float h[2];
        if (r.numbers("halfExtents", h)) a.halfExtents = {h[0], h[1]};
        // The smaller side decides: half extents of 12 and 3 fail on the 3.
        if (std::min(a.halfExtents.x, a.halfExtents.y) < 4.0f)
            r.fault("halfExtents", "each half extent must be at least 4 m: robots need room to fight");
    } else if (shape == "polygon") {
        a.shape = PlayArea::Shape::Polygon;
        a.radius = r.number("radius", 4.0f, PlayArea::kMaxReach);
        a.sides = r.integer("sides", 3, 64);
        a.turnDegrees = r.numberOr("turn", 0.0f, -360.0f, 360.0f);
    } else if (r.has("shape")) {
        r.fault("shape", fmt::format("must be \"rectangle\" or \"polygon\", not \"{}\"", shape));
    }
    glm::vec3 centre(0.0f);
    // The centre may be written in either point form; its height is dropped.
    if (r.has("centre") && pointOf(r, "centre", centre)) a.centre = {centre.x, centre.z};
    // The reach is tested only while nothing else is wrong, since a bad radius would bring a
    // second, misleading fault. The small allowance lets an area exactly at the limit pass despite
    // rounding.
    if (r.faultCount() == before && a.extent() > PlayArea::kMaxReach + 1e-3f)
        r.fault("", fmt::format("reaches {:.1f} m from the arena's middle along x or z; at most {} m",
                                a.extent(), PlayArea::kMaxReach));
    pointOf(r, "playerSpawn", a.playerSpawn);
    // The boss point may be left out, but its default is still checked below, so a small or
    // shifted area may need one of its own.
    if (r.has("bossPoint")) pointOf(r, "bossPoint", a.bossPoint);
    const ContentReader ring = r.child("spawnRing");
    ring.onlyFields({"radii", "count"});
    float radii[2];
    if (ring.numbers("radii", radii)) a.spawnRadii = {radii[0], radii[1]};
    a.spawnCount = ring.integer("count", 1, 32);
    // The ring's points depend on the shape, the radii and the count, so testing them on half-read
    // values would only add noise.
    if (r.faultCount() != before) return false;
    const auto check = [&](std::string_view field, glm::vec3 p) {
        if (!a.contains(p, PlayArea::kSpawnMargin))
            r.fault(field, fmt::format("({:.1f}, {:.1f}) is not on the floor {} m inside the walls", p.x, p.z,
                                       PlayArea::kSpawnMargin));
    };
    check("playerSpawn", a.playerSpawn);
    check("bossPoint", a.bossPoint);
    // The points are tested one by one, so a single bad radius can record several faults.
    for (const glm::vec3& p : a.spawnPoints()) {
        check("spawnRing.radii", p);
        // A robot dropped on the player's robot would start the fight in a clinch.
        if (glm::length(p - a.playerSpawn) < PlayArea::kSpawnClearance)
            r.fault("spawnRing.radii", fmt::format("({:.1f}, {:.1f}) is within {} m of the player's start",
                                                   p.x, p.z, PlayArea::kSpawnClearance));
    }
    return r.faultCount() == before;
}

void readLighting(const ContentReader& file, Lighting& l) {
    const ContentReader sky = file.child("sky");
    sky.onlyFields({"zenith", "horizon"});
    l.skyColour = colourOf(sky, "zenith", l.skyColour);
    l.horizonColour = colourOf(sky, "horizon", l.horizonColour);
    const ContentReader light = file.child("light");
    light.onlyFields({"sunDirection", "sunColour", "sunIntensity", "skyAmbient", "groundAmbient",
                      "ambientIntensity", "rimStrength", "exposure"});
    float sun[3];
    if (light.numbers("sunDirection", sun)) {
        // The sun must drop by more than 5% of the vector's length, about 3 degrees below level.
        // (1, -0.1, 0) passes and (1, -0.04, 0) does not. A zero vector fails too, because 0 is
        // not less than 0, so normalize() never divides by zero.
        if (sun[1] < -0.05f * std::hypot(sun[0], sun[1], sun[2]))
            l.sunDirection = glm::normalize(glm::vec3(sun[0], sun[1], sun[2]));
        else
            light.fault("sunDirection", "must point down toward the floor (a negative y)");
    }
    l.sunColour = colourOf(light, "sunColour", l.sunColour);
    l.sunIntensity = light.numberOr("sunIntensity", l.sunIntensity, 0, 10);
    // colourOf() reports a missing field as a fault, so the two ambient colours are asked for
    // first to make them optional. The sky colours and the sun colour have no such test and are
    // required.
    if (light.has("skyAmbient")) l.skyAmbient = colourOf(light, "skyAmbient", l.skyAmbient);
    if (light.has("groundAmbient")) l.groundAmbient = colourOf(light, "groundAmbient", l.groundAmbient);
    l.ambientIntensity = light.numberOr("ambientIntensity", l.ambientIntensity, 0, 4);
    l.rimStrength = light.numberOr("rimStrength", l.rimStrength, 0, 2);
    l.exposure = light.numberOr("exposure", l.exposure, 0.2f, 4);
    const ContentReader fog = file.child("fog");
    fog.onlyFields({"start", "end"});
    l.fogStart = fog.number("start", 0, 2000);
    l.fogEnd = fog.number("end", 0, 4000);
}

void readWalls(const ContentReader& w, const Materials& materials, ArenaWalls& walls) {
    w.onlyFields({"height", "thickness", "material", "strip", "posts"});
    walls.height = w.numberOr("height", walls.height, 0.3f, 8.0f);
    walls.thickness = w.numberOr("thickness", walls.thickness, 0.1f, 3.0f);
    materialOf(w, "material", materials, walls.material);
    // Leaving the strip out is no fault, because has() stops the test early. A strip that names an
    // unknown material is reported and then not built.
    walls.hasStrip = w.has("strip") && materialOf(w, "strip", materials, walls.strip);
    walls.hasPosts = w.has("posts");
    // Without posts the fields below keep their defaults.
    if (!walls.hasPosts) return;
    const ContentReader p = w.child("posts");
    p.onlyFields({"spacing", "width", "rise", "material", "light"});
    // A spacing of 0 is allowed: the builder then sets one post per wall, at the corner where the
    // wall starts.
    walls.postSpacing = p.numberOr("spacing", walls.postSpacing, 0, 40);
    walls.postWidth = p.numberOr("width", walls.postWidth, 0.1f, 4);
    walls.postRise = p.numberOr("rise", walls.postRise, 0, 8);
    materialOf(p, "material", materials, walls.post);
    walls.hasPostLights = p.has("light") && materialOf(p, "light", materials, walls.postLight);
}

// Gives nothing for a missing or unknown kind; readProp() then leaves the default shape in place
// and relies on the recorded fault to drop the prop.
std::optional<ShapeDesc> shapeOf(const ContentReader& r) {
    const std::string kind = r.string("shape");
    if (kind == "box") return ShapeDesc::box();
    // The box is made one unit along each edge because the prop's size is applied later as the
    // mesh's scale. The corner is therefore measured on the unit box and stretches with it.
    if (kind == "roundedBox")
        return ShapeDesc::roundedBox(glm::vec3(1.0f), r.numberOr("corner", 0.1f, 0, 0.5f));
    if (kind == "sphere") return ShapeDesc::sphere();
    if (kind == "cylinder") return ShapeDesc::cylinder();
    if (kind == "cone") return ShapeDesc::cone();
    if (r.has("shape"))
        r.fault("shape", fmt::format("must be box, roundedBox, sphere, cylinder or cone, not \"{}\"", kind));
    return std::nullopt;
}

/// Copies of a prop: `repeat` steps it along a row, `around` sets the row round the play area's middle.
std::vector<ArenaProp> expand(const ContentReader& r, const ArenaProp& one, const PlayArea& area) {
    // The piece itself is the first of the row, so the count includes it: count 3 with offset [2,
    // 0] puts pieces at 0, 2 and 4 along x from its position.
    std::vector<ArenaProp> row{one};
    if (r.has("repeat")) {
        const ContentReader rep = r.child("repeat");
        rep.onlyFields({"count", "offset", "turn"});
        const int count = rep.integer("count", 1, 200);
        glm::vec3 offset(0.0f);
        if (rep.has("offset")) pointOf(rep, "offset", offset);
        const float turn = rep.numberOr("turn", 0.0f, -360, 360);
        // Each copy is worked out from the first piece and not from the one before, so rounding
        // errors do not add up along the row.
        for (int k = 1; k < count; ++k) {
            ArenaProp copy = one;
            copy.position += offset * static_cast<float>(k);
            copy.rotation.y += turn * static_cast<float>(k);
            row.push_back(copy);
        }
    }
    if (!r.has("around")) return row;
    const ContentReader ring = r.child("around");
    ring.onlyFields({"count", "radius", "start", "step"});
    const int count = ring.integer("count", 1, 200);
    // Checked before anything is built: a repeat of 200 with a ring of 200 would make 40000
    // pieces. The fault makes readProp() drop the entry.
    if (row.size() * static_cast<std::size_t>(count) > kMaxProps) {
        ring.fault("count", fmt::format("with the repeat makes more than {} pieces", kMaxProps));
        return {};
    }
    const float radius = ring.number("radius", 0, 500);
    const float start = ring.numberOr("start", 0.0f, -360, 360);
    // By default the copies share the full circle evenly, so 6 stand 60 degrees apart. The max()
    // avoids a division by zero if the count could not be read.
    const float step = ring.numberOr("step", 360.0f / static_cast<float>(std::max(count, 1)), -360, 360);
    std::vector<ArenaProp> out;
    for (int k = 0; k < count; ++k) {
        const float degrees = start + step * static_cast<float>(k);
        const glm::quat turn = math::euler(0, degrees, 0);
        // The loop takes each piece by value, so every ring step starts from the unturned row.
        for (ArenaProp copy : row) {
            // In a ring the position is relative to a point `radius` out along +z, and the sum is
            // then turned about the middle. With position 0, radius 10 and 90 degrees, the piece
            // lands 10 m along +x from the centre.
            const glm::vec3 local = copy.position + glm::vec3(0, 0, radius);
            copy.position = glm::vec3(area.centre.x, 0, area.centre.y) + turn * local;
            // The piece turns by the same angle as its place, so each copy faces the middle in the
            // same way.
            copy.rotation.y += degrees;
            out.push_back(copy);
        }
    }
    return out;
}

/// One entry of "props", with its copies; nothing when it is faulty or a copy stands in the play area.
std::vector<ArenaProp> readProp(const ContentReader& r, const Materials& materials, const PlayArea& area,
                                float reach) {
    // Any fault from here on drops the whole entry with all its copies, while the other props are
    // still read.
    const std::size_t before = r.faultCount();
    if (!r.expectObject()) return {};
    r.onlyFields({"shape", "corner", "material", "position", "size", "rotation", "repeat", "around"});
    ArenaProp prop;
    if (const auto shape = shapeOf(r)) prop.shape = *shape;
    materialOf(r, "material", materials, prop.material, &prop.materialName);
    pointOf(r, "position", prop.position);
    // A single number sets all three edges: 2 means 2 by 2 by 2.
    if (r.has("size") && r.child("size").json().is_number()) {
        prop.size = glm::vec3(r.number("size", 0.01f, 200));
    } else {
        float s[3];
        if (r.numbers("size", s)) prop.size = {s[0], s[1], s[2]};
        if (std::min({prop.size.x, prop.size.y, prop.size.z}) < 0.01f)
            r.fault("size", "each edge must be at least 0.01 m");
    }
    // A single number turns the piece about y only; three numbers are the turns about x, y and z,
    // in degrees.
    if (r.has("rotation")) {
        if (r.child("rotation").json().is_number()) {
            prop.rotation.y = r.number("rotation", -360, 360);
        } else {
            float a[3];
            if (r.numbers("rotation", a)) prop.rotation = {a[0], a[1], a[2]};
        }
    }
    std::vector<ArenaProp> copies = expand(r, prop, area);
    // Stops before the placement tests, which would otherwise judge positions built from half-read
    // values.
    if (r.faultCount() != before) return {};
    for (std::size_t k = 0; k < copies.size(); ++k) {
        const ArenaProp& c = copies[k];
        // Copies are numbered ring step by ring step, with the row inside each step: with a row of
        // 3, copy 5 is the second piece of the second step.
        const std::string which = copies.size() > 1 ? fmt::format("copy {} ", k + 1) : std::string();
        const glm::vec2 at{c.position.x, c.position.z};
        // The ground is a square round the origin, so the larger of the two distances counts: (90,
        // -130) is out for a reach of 120. The else below keeps a copy to one fault.
        if (std::max(std::abs(at.x), std::abs(at.y)) > reach)
            r.fault("position", fmt::format("{}at ({:.1f}, {:.1f}) lies beyond the ground ({} m)", which,
                                            at.x, at.y, reach));
        else if (!c.isFlat() && c.reachesInto(area))
            r.fault("position", fmt::format("{}at ({:.1f}, {:.1f}) stands in the play area; only flat floor "
                                            "marks (at most {} m high) may",
                                            which, at.x, at.y, ArenaProp::kFlatHeight));
    }
    if (r.faultCount() != before) return {};
    return copies;
}

}  // namespace

glm::vec3 ArenaProp::halfExtents() const {
    // The turned piece's bounding box: each turned half axis adds its reach along x, y and z.
    const glm::quat q = math::euler(rotation);
    const glm::vec3 half = size * 0.5f;
    // A box of 4 by 1 by 2 turned 90 degrees about y has half extents of 1, 0.5 and 2: its long
    // side now runs along z.
    return glm::abs(q * glm::vec3(half.x, 0, 0)) + glm::abs(q * glm::vec3(0, half.y, 0)) +
           glm::abs(q * glm::vec3(0, 0, half.z));
}

bool ArenaProp::reachesInto(const PlayArea& area) const {
    // The footprint is the piece's turned base when it only turns about y, else its bounding box; its
    // points are tried every quarter metre.
    const bool upright = rotation.x == 0.0f && rotation.z == 0.0f;
    // A tilted piece has no simple footprint, so its bounding box stands in, which can only make
    // the test stricter. That box is already lined up with x and z, hence the heading of 0.
    const glm::vec2 half =
        upright ? glm::vec2(size.x, size.z) * 0.5f : glm::vec2(halfExtents().x, halfExtents().z);
    const float heading = upright ? rotation.y * 3.14159265f / 180.0f : 0.0f;
    // The floor directions of the piece's own x and z after the turn: at 90 degrees its x points
    // to (0, -1) and its z to (1, 0).
    const glm::vec2 ax{std::cos(heading), -std::sin(heading)}, az{std::sin(heading), std::cos(heading)};
    // A huge piece is tried more coarsely; its points still lie closer than a play area is narrow.
    const int nx = std::clamp(static_cast<int>(std::ceil(half.x * 4.0f)), 1, 64);
    // A half width of 3 m gives 12 steps over 6 m, so points 0.5 m apart. The lower bound of 1
    // keeps the divisions below valid and still tests both edges of a tiny piece.
    const int nz = std::clamp(static_cast<int>(std::ceil(half.y * 4.0f)), 1, 64);
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= nz; ++j) {
            // Runs from edge to edge with both ends included: for a half width of 3 and 12 steps,
            // i = 0, 6 and 12 give -3, 0 and 3.
            const float u = half.x * (2.0f * static_cast<float>(i) / static_cast<float>(nx) - 1.0f);
            const float v = half.y * (2.0f * static_cast<float>(j) / static_cast<float>(nz) - 1.0f);
            // A point exactly on the boundary does not count, so a piece may touch the edge of the
            // play area.
            if (area.insideDistance(glm::vec2(position.x, position.z) + ax * u + az * v) > 0.0f) return true;
        }
    return false;
}

// These values are also the starting point of read(), so a change here alters arenas whose files
// leave the field out. The ground takes the floor's colour at 55%, for example 0.36 becomes 0.198.
ArenaSet ArenaSet::builtIn() {
    ArenaSet set;
    set.floor.floor = Material::paint({0.36f, 0.42f, 0.50f}, 0.8f);
    set.floor.floor.tileSize = 2.0f;
    set.floor.floor.castsShadow = false;
    set.floor.ground = Material::paint(glm::vec3(0.36f, 0.42f, 0.50f) * 0.55f, 0.95f);
    set.floor.ground.castsShadow = false;
    set.lighting.fogStart = 30.0f;
    set.lighting.fogEnd = 110.0f;
    return set;
}

ArenaSet ArenaSet::read(const ContentReader& file, std::vector<std::string>& faults) {
    ArenaSet set = builtIn();
    if (file.present() && file.expectObject()) {
        file.onlyFields({"name", "playArea", "materials", "walls", "floor", "sky", "light", "fog", "props"});
        set.name = file.stringOr("name", set.name);
        const Materials materials = readMaterials(file);
        // Lighting, walls and floor are read even if this fails, so their faults are reported in
        // the same run.
        const bool areaOk = readPlayArea(file.child("playArea"), set.playArea);
        readLighting(file, set.lighting);
        readWalls(file.child("walls"), materials, set.walls);
        const ContentReader floor = file.child("floor");
        floor.onlyFields({"material", "ground", "groundReach"});
        materialOf(floor, "material", materials, set.floor.floor);
        materialOf(floor, "ground", materials, set.floor.ground);
        set.floor.groundReach = floor.numberOr("groundReach", set.floor.groundReach, 20, 1000);
        const ContentReader props = file.child("props");
        bool full = false;
        // Props can only be judged against a sound play area, so they are skipped without one.
        if (areaOk && props.expectList())
            for (std::size_t i = 0; i < props.size() && !full; ++i)
                for (ArenaProp& p : readProp(props.at(i), materials, set.playArea, set.floor.groundReach)) {
                    // Tested before adding, so a set of exactly 2000 pieces raises no fault; the
                    // 2001st ends both loops.
                    full = set.props.size() == kMaxProps;
                    if (full) break;
                    set.props.push_back(std::move(p));
                }
        if (full) file.fault("props", fmt::format("more than {} pieces; the rest are left out", kMaxProps));
        if (!areaOk) file.fault("playArea", "the play area is unusable, so the built-in set is used");
        // Replaces everything read so far, the name and materials included.
        if (!areaOk) set = builtIn();
    }
    if (!file.present()) set = builtIn();
    // Appended, so faults the caller already collected stay in the list.
    faults.insert(faults.end(), file.faults().begin(), file.faults().end());
    return set;
}

std::filesystem::path ArenaSet::fileOf(int arena) {
    return contentDir() / "arenas" / fmt::format("arena{}.json", arena);
}

namespace {
// One slot per arena, held in the engine's values; an empty pointer means that arena has not been
// loaded yet.
struct SharedArenaSets {
    std::array<std::shared_ptr<const ArenaSet>, 5> sets;
};
}  // namespace

// Loads an arena on its first request and returns the stored set afterwards. Numbers outside 1 to
// 5 get the built-in set and never reach the slots.
const ArenaSet& ArenaSet::shared(Engine& engine, int arena) {
    static const ArenaSet kBuiltIn = builtIn();
    if (arena < 1 || arena > 5) return kBuiltIn;
    // A reference, so the assignment below fills the stored slot itself.
    auto& slot = engine.values().get<SharedArenaSets>().sets[static_cast<std::size_t>(arena - 1)];
    if (!slot) {
        std::vector<std::string> faults;
        ArenaSet set = read(ContentReader::load(fileOf(arena)), faults);
        for (const std::string& fault : faults) engine.log().warn(fault);
        // The slot is filled even when the file had faults, so they are logged once and the file
        // is not read again for this engine.
        slot = std::make_shared<const ArenaSet>(std::move(set));
    }
    return *slot;
}

}  // namespace gb::scenes
