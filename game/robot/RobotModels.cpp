/*
 * Reads the robot's looks from one JSON file per category and builds objects out of simple shapes
 * from them. Loading first fills each list of a category with plain boxes and then replaces them
 * model by model; a model with any fault keeps its boxes in all its lists. Static tables indexed
 * by enum value tie each list to a body, an allowed region and a JSON field. Faults are gathered
 * in `faults_` instead of ending the load, so a bad file never leaves a list short. buildModel()
 * then makes one object per entry, with a renderer per shape.
 */
#include "game/robot/RobotModels.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

namespace gb::game {
namespace {

using glm::vec3;

// Nominal boxes (centre, size) of the bodies: what a fallback shows. Regions are generous on purpose: they
// catch a part placed on the wrong body, not a part a few centimetres bigger than usual.
struct ListRow {
    RobotListInfo info;
    vec3 nominalCentre, nominalSize;
};

// The fewest models each category ends up with: loadCategory() fills a shorter file up to these
// numbers with plain boxes and keeps the extra models of a longer one.
constexpr int kHeads = 12, kBodies = 12, kArms = 12, kLegs = 12, kHandWeapons = 14, kShoulderWeapons = 5;
// Only guns have a twin on the pelvis, so that list is kFirstGunModel entries shorter than the
// weapons list.
constexpr int kGuns = kHandWeapons - kFirstGunModel;

// row() picks a row by the enum's value, so the rows must stand in RobotList order. Each region is
// symmetric in x, and the left and right rows of a pair share the same region, so a side mirrored
// from a right side that passed the region check passes it too.
const ListRow kLists[kRobotListCount] = {
    {{RobotList::Heads,
      "_heads",
      "Head",
      "head",
      RobotCategory::Head,
      kHeads,
      {-0.6f, -0.1f, -0.6f},
      {0.6f, 1.0f, 0.6f}},
     {0, 0.3f, 0},
     {0.4f, 0.38f, 0.4f}},
    {{RobotList::Necks,
      "_necks",
      "Neck",
      "head",
      RobotCategory::Head,
      kHeads,
      {-0.4f, -0.2f, -0.4f},
      {0.4f, 0.4f, 0.4f}},
     {0, 0.05f, 0},
     {0.18f, 0.12f, 0.18f}},
    {{RobotList::Spine1,
      "_spine1",
      "Waist",
      "spine1",
      RobotCategory::Body,
      kBodies,
      {-0.55f, -0.2f, -0.5f},
      {0.55f, 0.5f, 0.5f}},
     {0, 0.14f, 0},
     {0.44f, 0.28f, 0.34f}},
    {{RobotList::Spine2,
      "_spine2",
      "Chest",
      "spine2",
      RobotCategory::Body,
      kBodies,
      {-0.8f, -0.15f, -0.6f},
      {0.8f, 0.85f, 0.6f}},
     {0, 0.24f, 0},
     {0.7f, 0.45f, 0.44f}},
    {{RobotList::RightUpperArm,
      "_rua",
      "UpperArmR",
      "upperArmR",
      RobotCategory::Arms,
      kArms,
      {-0.4f, -0.6f, -0.4f},
      {0.4f, 0.3f, 0.4f}},
     {0, -0.2f, 0},
     {0.16f, 0.42f, 0.16f}},
    {{RobotList::LeftUpperArm,
      "_lua",
      "UpperArmL",
      "upperArmL",
      RobotCategory::Arms,
      kArms,
      {-0.4f, -0.6f, -0.4f},
      {0.4f, 0.3f, 0.4f}},
     {0, -0.2f, 0},
     {0.16f, 0.42f, 0.16f}},
    {{RobotList::RightForeArm,
      "_ra",
      "ForeArmR",
      "foreArmR",
      RobotCategory::Arms,
      kArms,
      {-0.35f, -0.55f, -0.35f},
      {0.35f, 0.15f, 0.35f}},
     {0, -0.19f, 0},
     {0.15f, 0.38f, 0.15f}},
    {{RobotList::LeftForeArm,
      "_la",
      "ForeArmL",
      "foreArmL",
      RobotCategory::Arms,
      kArms,
      {-0.35f, -0.55f, -0.35f},
      {0.35f, 0.15f, 0.35f}},
     {0, -0.19f, 0},
     {0.15f, 0.38f, 0.15f}},
    {{RobotList::RightHand,
      "_rh",
      "HandR",
      "handR",
      RobotCategory::Arms,
      kArms,
      {-0.25f, -0.35f, -0.25f},
      {0.25f, 0.12f, 0.25f}},
     {0, -0.09f, 0},
     {0.17f, 0.18f, 0.17f}},
    {{RobotList::LeftHand,
      "_lh",
      "HandL",
      "handL",
      RobotCategory::Arms,
      kArms,
      {-0.25f, -0.35f, -0.25f},
      {0.25f, 0.12f, 0.25f}},
     {0, -0.09f, 0},
     {0.17f, 0.18f, 0.17f}},
    {{RobotList::Pelvis,
      "_pelvis",
      "Pelvis",
      "pelvis",
      RobotCategory::Legs,
      kLegs,
      {-0.5f, -0.35f, -0.4f},
      {0.5f, 0.4f, 0.4f}},
     {0, 0, 0},
     {0.5f, 0.24f, 0.32f}},
    {{RobotList::LeftThigh,
      "_ll",
      "ThighL",
      "thighL",
      RobotCategory::Legs,
      kLegs,
      {-0.35f, -0.7f, -0.35f},
      {0.35f, 0.2f, 0.35f}},
     {0, -0.25f, 0},
     {0.18f, 0.5f, 0.18f}},
    {{RobotList::RightThigh,
      "_rl",
      "ThighR",
      "thighR",
      RobotCategory::Legs,
      kLegs,
      {-0.35f, -0.7f, -0.35f},
      {0.35f, 0.2f, 0.35f}},
     {0, -0.25f, 0},
     {0.18f, 0.5f, 0.18f}},
    {{RobotList::LeftShin,
      "_lf",
      "ShinL",
      "shinL",
      RobotCategory::Legs,
      kLegs,
      {-0.35f, -0.65f, -0.35f},
      {0.35f, 0.15f, 0.35f}},
     {0, -0.24f, 0},
     {0.16f, 0.48f, 0.16f}},
    {{RobotList::RightShin,
      "_rf",
      "ShinR",
      "shinR",
      RobotCategory::Legs,
      kLegs,
      {-0.35f, -0.65f, -0.35f},
      {0.35f, 0.15f, 0.35f}},
     {0, -0.24f, 0},
     {0.16f, 0.48f, 0.16f}},
    {{RobotList::LeftFoot,
      "_lfd",
      "FootL",
      "footL",
      RobotCategory::Legs,
      kLegs,
      {-0.3f, -0.2f, -0.35f},
      {0.3f, 0.15f, 0.5f}},
     {0, -0.06f, 0.08f},
     {0.22f, 0.12f, 0.36f}},
    {{RobotList::RightFoot,
      "_rfd",
      "FootR",
      "footR",
      RobotCategory::Legs,
      kLegs,
      {-0.3f, -0.2f, -0.35f},
      {0.3f, 0.15f, 0.5f}},
     {0, -0.06f, 0.08f},
     {0.22f, 0.12f, 0.36f}},
    {{RobotList::Weapons,
      "_weapons",
      "Weapon",
      "handR",
      RobotCategory::HandWeapon,
      kHandWeapons,
      {-0.45f, -1.2f, -0.5f},
      {0.45f, 0.4f, 1.3f}},
     {0, -0.09f, 0.3f},
     {0.08f, 0.08f, 0.6f}},
    {{RobotList::PelvisWeapons,
      "_pelvisWeapons",
      "PelvisWeapon",
      "pelvis",
      RobotCategory::HandWeapon,
      kGuns,
      {-0.8f, -1.0f, -0.6f},
      {0.8f, 0.5f, 0.6f}},
     {0.34f, -0.2f, 0},
     {0.08f, 0.4f, 0.12f}},
    {{RobotList::ShoulderWeapons,
      "_shoulderWeapons",
      "ShoulderWeapon",
      "spine2",
      RobotCategory::ShoulderWeapon,
      kShoulderWeapons,
      {-0.95f, 0.1f, -0.8f},
      {0.95f, 1.3f, 1.0f}},
     {-0.42f, 0.6f, 0.1f},
     {0.18f, 0.18f, 0.5f}},
};

const ListRow& row(RobotList list) {
    return kLists[static_cast<int>(list)];
}

// How a list's entries come out of a model's data: the field holding them, and for the left side of the
// arms and legs the right side's field that is mirrored when the model gives no left of its own.
struct ListSource {
    RobotList list;
    std::string_view field;
    std::string_view mirrorOf;
};

// The outer order must follow RobotCategory. Within a category a right side must come before the
// left side that mirrors it, because loadCategory() has to know by then whether the right side had
// faults.
const std::vector<ListSource>& sourcesOf(RobotCategory category) {
    static const std::vector<ListSource> sources[kRobotCategoryCount] = {
        {{RobotList::Heads, "head", {}}, {RobotList::Necks, "neck", {}}},
        {{RobotList::Spine1, "waist", {}}, {RobotList::Spine2, "chest", {}}},
        {{RobotList::RightUpperArm, "upperArm", {}},
         {RobotList::LeftUpperArm, "upperArmLeft", "upperArm"},
         {RobotList::RightForeArm, "foreArm", {}},
         {RobotList::LeftForeArm, "foreArmLeft", "foreArm"},
         {RobotList::RightHand, "hand", {}},
         {RobotList::LeftHand, "handLeft", "hand"}},
        {{RobotList::Pelvis, "pelvis", {}},
         {RobotList::RightThigh, "thigh", {}},
         {RobotList::LeftThigh, "thighLeft", "thigh"},
         {RobotList::RightShin, "shin", {}},
         {RobotList::LeftShin, "shinLeft", "shin"},
         {RobotList::RightFoot, "foot", {}},
         {RobotList::LeftFoot, "footLeft", "foot"}},
        {{RobotList::Weapons, "weapon", {}}},
        {{RobotList::ShoulderWeapons, "weapon", {}}},
    };
    return sources[static_cast<int>(category)];
}

// Indexed by category like kModelCounts below, so a new category needs an entry at the same place
// in both.
constexpr std::string_view kCategoryFiles[kRobotCategoryCount] = {
    "heads.json", "bodies.json", "arms.json", "legs.json", "hand_weapons.json", "shoulder_weapons.json"};
constexpr int kModelCounts[kRobotCategoryCount] = {kHeads, kBodies,      kArms,
                                                   kLegs,  kHandWeapons, kShoulderWeapons};

// A runaway copy-paste, not a design, makes an entry this big.
constexpr std::size_t kMaxShapesPerEntry = 40;
// Limits each component of a shape's "size", and also a rounded box's radius when no valid size
// was read.
constexpr float kMaxShapeSize = 2.0f;

// Where a gun hangs on the pelvis when no holster is given: on the right hip, outside the thigh, muzzle down.
constexpr vec3 kHolsterAt{0.37f, 0.02f, 0.02f};
constexpr vec3 kHolsterRot{-8.0f, 0.0f, 6.0f};
// Each of the three holster defaults stands on its own: a "holster" block that gives only "at"
// keeps this scale and the rotation above.
constexpr float kHolsterScale = 0.9f;

std::string vecText(vec3 v) {
    return fmt::format("({:.3g}, {:.3g}, {:.3g})", v.x, v.y, v.z);
}

// `moreKnown` carries names that are known only at run time, such as the shape fields of the
// category being read.
void rejectUnknownFields(const ContentReader& r, std::initializer_list<std::string_view> known,
                         const std::vector<std::string_view>& moreKnown = {}) {
    std::vector<std::string_view> all(known);
    all.insert(all.end(), moreKnown.begin(), moreKnown.end());
    r.onlyFields(all);
}

// An absent or unreadable field gives `fallback`; a caller that must tell the two apart compares
// fault counts. With `allowSingleNumber`, 0.2 reads as (0.2, 0.2, 0.2).
vec3 readVec3(const ContentReader& r, std::string_view field, vec3 fallback, bool allowSingleNumber = false) {
    if (!r.has(field)) return fallback;
    const nlohmann::json& v = r.child(field).json();
    if (allowSingleNumber && v.is_number()) {
        const std::size_t before = r.faultCount();
        const float f = r.number(field);
        return r.faultCount() == before ? vec3(f) : fallback;
    }
    if (allowSingleNumber && !v.is_array()) {
        r.fault(field,
                fmt::format("must be a list of 3 numbers or one number, not {}", ContentReader::shown(v)));
        return fallback;
    }
    float out[3];
    return r.numbers(field, out) ? vec3(out[0], out[1], out[2]) : fallback;
}

// Accepts both letter cases and gives -1 for anything else, which readColour() uses to check the
// text before it computes with the digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

vec3 readColour(const ContentReader& r, std::string_view field) {
    const ContentReader c = r.child(field);
    if (!c.present()) return vec3(0);
    const nlohmann::json& v = c.json();
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The length is tested first, so the loop never reads past the end, and `ok` stops it at
        // the first bad digit.
        bool ok = s.size() == 7 && s[0] == '#';
        for (std::size_t i = 1; ok && i < 7; ++i) ok = hexDigit(s[i]) >= 0;
        if (!ok) {
            r.fault(field, fmt::format("must be a colour \"#rrggbb\" or [r, g, b] in 0 … 1, not {}",
                                       ContentReader::shown(v)));
            return vec3(0);
        }
        // Joins two digits into 0 to 1. "#ff8000" gives 255/255 = 1, 128/255 = about 0.5, and 0.
        auto byte = [&](std::size_t i) {
            return static_cast<float>(hexDigit(s[i]) * 16 + hexDigit(s[i + 1])) / 255.0f;
        };
        return {byte(1), byte(3), byte(5)};
    }
    const std::size_t before = r.faultCount();
    const vec3 colour = readVec3(r, field, vec3(0));
    if (r.faultCount() == before &&
        (glm::any(glm::lessThan(colour, vec3(0))) || glm::any(glm::greaterThan(colour, vec3(1)))))
        r.fault(field, fmt::format("colour components must lie in 0 … 1, not {}", vecText(colour)));
    return colour;
}

// Gives Primary after a fault, so the rest of the shape can still be checked; the fault itself
// keeps the model from being used.
PaintRole readRole(const ContentReader& r) {
    static const std::pair<std::string_view, PaintRole> kRoles[] = {
        {"primary", PaintRole::Primary}, {"secondary", PaintRole::Secondary}, {"dark", PaintRole::Dark},
        {"metal", PaintRole::Metal},     {"accent", PaintRole::Accent},       {"eye", PaintRole::Eye}};
    const std::size_t before = r.faultCount();
    const std::string name = r.string("role");
    for (const auto& [text, role] : kRoles)
        if (name == text) return role;
    // When reading the name already added a fault, a second one about an unknown role would only
    // repeat it.
    if (r.faultCount() == before)
        r.fault("role",
                fmt::format("\"{}\" is not a role (primary, secondary, dark, metal, accent or eye)", name));
    return PaintRole::Primary;
}

// Each kind is built so that mesh and scale together give the asked size. Box, sphere, cylinder
// and cone carry the size in `scale`, while a rounded box carries it in its mesh and a capsule
// splits it between the two. placed() depends on this split.
RobotShape readShape(const ContentReader& r) {
    rejectUnknownFields(r, {"shape", "size", "radius", "at", "rot", "scale", "role", "mirror"});
    const std::string kind = r.string("shape");
    // A size that does not fit reads as a small cube, so the rest of the shape is still checked.
    vec3 size(0.1f);
    bool sizeRead = false;
    if (r.child("size").present()) {
        const std::size_t before = r.faultCount();
        const vec3 given = readVec3(r, "size", size, true);
        // The limits are tested only on a value that was read, and a size outside them leaves both
        // the small cube and `sizeRead` as they were.
        if (r.faultCount() == before && (glm::any(glm::lessThanEqual(given, vec3(0))) ||
                                         glm::any(glm::greaterThan(given, vec3(kMaxShapeSize)))))
            r.fault("size", fmt::format("{} must be above 0 and at most {} in every direction",
                                        vecText(given), kMaxShapeSize));
        else if (r.faultCount() == before)
            size = given, sizeRead = true;
    }

    RobotShape s;
    s.shape = ShapeDesc::box();
    s.scale = size;
    bool known = true;
    if (kind == "box") {
        s.shape = ShapeDesc::box();
    } else if (kind == "roundedBox") {
        const float smallest = std::min({size.x, size.y, size.z});
        // A millimetre of slack lets rounded numbers through; the mesh clamps the radius to half the side.
        // Without a size, the radius can only be checked for being a length.
        const float most = sizeRead ? smallest * 0.5f + 0.001f : kMaxShapeSize;
        // With a size of (0.2, 0.3, 0.4) the default radius is 0.05. A given 0.101 is accepted
        // because of the slack and then cut to 0.1, half the smallest side.
        const float radius =
            r.has("radius") ? std::min(r.number("radius", 0.0f, most), smallest * 0.5f) : smallest * 0.25f;
        s.shape = ShapeDesc::roundedBox(size, radius);
        s.scale = vec3(1);
    } else if (kind == "sphere") {
        s.shape = ShapeDesc::sphere();
    } else if (kind == "cylinder") {
        s.shape = ShapeDesc::cylinder();
    } else if (kind == "cone") {
        s.shape = ShapeDesc::cone();
    } else if (kind == "capsule") {
        // The thinner of x and z sets the radius. A size of (0.2, 0.5, 0.1) makes a capsule of
        // radius 0.05 and length 0.5, which the scale below stretches by 2 in x to reach 0.2.
        const float radius = std::min(size.x, size.z) * 0.5f;
        if (size.y < radius * 2.0f)
            r.fault("size",
                    fmt::format("a capsule's length {} must be at least its width {}", size.y, radius * 2));
        // After the fault above, the length is raised to the width so that the mesh still gets
        // workable numbers.
        s.shape = ShapeDesc::capsule(radius, std::max(size.y, radius * 2.0f));
        s.scale = {size.x / (2 * radius), 1.0f, size.z / (2 * radius)};
    } else {
        // Keeps the radius check below quiet for an unknown kind, since a misspelt "roundedBox"
        // may well have a radius.
        known = false;
        if (r.has("shape") && r.child("shape").json().is_string())
            r.fault("shape",
                    fmt::format("\"{}\" is not a shape (box, roundedBox, sphere, capsule, cylinder or cone)",
                                kind));
    }
    if (known && kind != "roundedBox" && r.has("radius")) r.fault("radius", "only a roundedBox has a radius");
    // Multiplies whatever the kind has put in `s.scale`, so it has to come after the branches
    // above, which overwrite that value.
    const vec3 scale = readVec3(r, "scale", vec3(1), true);
    if (glm::any(glm::lessThanEqual(scale, vec3(0))))
        r.fault("scale", "must be above 0 in every direction");
    else
        s.scale *= scale;
    s.position = readVec3(r, "at", vec3(0));
    s.rotation = math::euler(readVec3(r, "rot", vec3(0)));
    s.role = readRole(r);
    return s;
}

// The same shape seen in a mirror across the body's middle plane (x → −x): its rotation keeps its x part
// and flips its y and z parts.
RobotShape mirrored(RobotShape s) {
    s.position.x = -s.position.x;
    s.rotation = glm::quat(s.rotation.w, s.rotation.x, -s.rotation.y, -s.rotation.z);
    return s;
}

// Tests only the shape's position, not its extent, so a large shape may reach beyond the region. A
// position exactly on the border passes.
void checkRegion(const ContentReader& shapeReader, const RobotListInfo& info, const RobotShape& s) {
    if (glm::any(glm::lessThan(s.position, info.regionMin)) ||
        glm::any(glm::greaterThan(s.position, info.regionMax)))
        shapeReader.fault(
            "at", fmt::format("{} lies outside the {} region {} … {} of {} (is it on the wrong body?)",
                              vecText(s.position), info.body, vecText(info.regionMin),
                              vecText(info.regionMax), info.name));
}

// Moves shapes from one body's space to another's; the defaults leave a shape where it is.
struct Placement {
    vec3 at{0};
    glm::quat rotation{1, 0, 0, 0};
    float scale = 1.0f;
};

RobotShape placed(const RobotShape& s, const Placement& p) {
    RobotShape out = s;
    // Scales first, then turns, then moves. With scale 0.9, no rotation and `at` (0.37, 0.02,
    // 0.02), a shape at (0, 0, 1) lands at (0.37, 0.02, 0.92).
    out.position = p.at + p.rotation * (s.position * p.scale);
    out.rotation = p.rotation * s.rotation;
    out.scale = s.scale * p.scale;
    if (s.shape.kind == ShapeDesc::Kind::RoundedBox || s.shape.kind == ShapeDesc::Kind::Capsule) {
        // These carry their sizes in the mesh; scaling the mesh instead would squash their rounding unevenly.
        out.scale = s.scale;
        out.shape.size *= p.scale;
        out.shape.radius *= p.scale;
    }
    return out;
}

// Reads a list of shapes (with their mirrored twins) and places each, checking it lands on its body.
std::vector<RobotShape> readShapes(const ContentReader& list, const RobotListInfo& info, bool mirrorAll,
                                   const Placement& placement = {}) {
    std::vector<RobotShape> out;
    if (!list.expectList()) return out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader r = list.at(i);
        RobotShape s = readShape(r);
        // A "mirror" shape makes two entries that share one set of fields, so a fault in reading
        // those fields is recorded once, not once for each twin.
        std::vector<RobotShape> made{s};
        if (r.booleanOr("mirror", false)) made.push_back(mirrored(s));
        for (RobotShape& m : made) {
            // Mirrors before placing, so the flip happens in the space the shape was written in.
            // The region is then checked on the final position, against the body the list belongs
            // to.
            RobotShape done = placed(mirrorAll ? mirrored(m) : m, placement);
            checkRegion(r, info, done);
            out.push_back(done);
        }
    }
    // Mirrored twins count too: 21 shapes that all set "mirror" make 42 and exceed the limit of
    // 40.
    if (out.size() > kMaxShapesPerEntry)
        list.fault(
            "", fmt::format("holds {} shapes; an entry may hold at most {}", out.size(), kMaxShapesPerEntry));
    return out;
}

// One box in the primary paint with the row's nominal size, so a missing model still shows roughly
// where its part belongs.
std::vector<RobotShape> fallbackShapes(RobotList list) {
    RobotShape s;
    s.shape = ShapeDesc::box();
    s.scale = row(list).nominalSize;
    s.position = row(list).nominalCentre;
    s.role = PaintRole::Primary;
    return {s};
}

struct SharedRobotModels {
    // Null until shared() is first called.
    std::unique_ptr<RobotModelLibrary> library;
};

}  // namespace

const RobotListInfo& robotListInfo(RobotList list) {
    return row(list).info;
}

// Compares the whole name, case included, and gives nothing when no row matches.
std::optional<RobotList> robotListByName(std::string_view name) {
    for (const ListRow& r : kLists)
        if (r.info.name == name) return r.info.list;
    return std::nullopt;
}

// The fixed number the robot needs. The library's own modelCount() can be higher when a file holds
// more models.
int robotModelCount(RobotCategory category) {
    return kModelCounts[static_cast<int>(category)];
}

std::string_view robotCategoryFile(RobotCategory category) {
    return kCategoryFiles[static_cast<int>(category)];
}

// Fills each list with plain boxes, so the library can be asked for models even before load()
// runs.
RobotModelLibrary::RobotModelLibrary() {
    for (int c = 0; c < kRobotCategoryCount; ++c)
        resetCategory(static_cast<RobotCategory>(c), kModelCounts[c]);
}

// Loads on the first call and logs that load's faults; later calls return the same library without
// reading again.
RobotModelLibrary& RobotModelLibrary::shared(Engine& engine) {
    SharedRobotModels& slot = engine.values().get<SharedRobotModels>();
    if (!slot.library) {
        slot.library = std::make_unique<RobotModelLibrary>();
        slot.library->load(contentDir() / "robots", &engine.log());
    }
    return *slot.library;
}

// Replaces the category's models and the entries of each list that belongs to it. References
// handed out earlier by model() or shapes() must not be used afterwards.
void RobotModelLibrary::resetCategory(RobotCategory category, int models) {
    const int c = static_cast<int>(category);
    models_[c].assign(static_cast<std::size_t>(models), RobotModelInfo{});
    for (int l = 0; l < kRobotListCount; ++l) {
        const auto list = static_cast<RobotList>(l);
        if (row(list).info.category != category) continue;
        // Holstered guns are counted from the first gun, so model kFirstGunModel is entry 0. The
        // lower bound of 0 covers a count below the first gun.
        const int entries = list == RobotList::PelvisWeapons ? std::max(0, models - kFirstGunModel) : models;
        entries_[l].assign(static_cast<std::size_t>(entries), Entry{fallbackShapes(list)});
    }
}

// Can be called again: old faults are dropped and each category starts from boxes. `log` may be
// null, and the faults are then only counted and kept.
int RobotModelLibrary::load(const std::filesystem::path& dir, Log* log) {
    faults_.clear();
    for (int c = 0; c < kRobotCategoryCount; ++c)
        loadCategory(static_cast<RobotCategory>(c), dir / kCategoryFiles[c]);
    if (log)
        for (const std::string& f : faults_) log->error(f);
    return static_cast<int>(faults_.size());
}

void RobotModelLibrary::loadCategory(RobotCategory category, const std::filesystem::path& file) {
    const int c = static_cast<int>(category);
    const int needed = kModelCounts[c];
    // Done before the file is opened, so the early return below leaves a complete set of boxes.
    resetCategory(category, needed);
    const ContentReader root = ContentReader::load(file);
    // The reader's faults, from `first` on, each with what falls back because of it.
    const auto report = [&](std::size_t first, const std::string& fallback) {
        for (std::size_t i = first; i < root.faultCount(); ++i)
            faults_.push_back(root.faults()[i] + fallback);
    };
    rejectUnknownFields(root, {"models", "note"});
    const ContentReader models = root.child("models");
    // Any fault at the top level, an unknown field included, gives up the whole category, unlike a
    // fault inside a model, which costs only that model.
    if (!root.ok() || !models.expectList()) {
        report(0, "; every model of it shows a plain box");
        return;
    }
    const int count = static_cast<int>(models.size());
    // There are no earlier faults at this point, so report(0) passes on just this one. The
    // per-model reports start after it and do not repeat it.
    if (count < needed) {
        models.fault("", fmt::format("holds {} models where the robot needs {}; the rest show a plain box",
                                     count, needed));
        report(0, "");
    }
    // Sized for the longer of the two: 15 heads in the file give 15 entries, while 9 give 12 with
    // plain boxes in the last three.
    resetCategory(category, std::max(count, needed));

    const std::vector<ListSource>& sources = sourcesOf(category);
    std::vector<std::string_view> fields;
    for (const ListSource& s : sources) fields.push_back(s.field);
    // These two fields are not shape lists, so they are missing from sourcesOf() and would be
    // rejected as unknown without this.
    if (category == RobotCategory::HandWeapon) fields.insert(fields.end(), {"kind", "holster"});

    for (int m = 0; m < count; ++m) {
        // The readers share one fault count, so comparing with this value later tells whether
        // anything in this model went wrong, however deep.
        const std::size_t before = root.faultCount();
        const ContentReader r = models.at(static_cast<std::size_t>(m));
        rejectUnknownFields(r, {"name", "primary", "secondary", "note"}, fields);
        RobotModelInfo info;
        info.name = r.string("name");
        // The count test leaves out a name that already failed to read, so it is not faulted
        // twice.
        if (info.name.empty() && r.faultCount() == before) r.fault("name", "must not be empty");
        info.primary = readColour(r, "primary");
        info.secondary = readColour(r, "secondary");
        info.fallback = false;

        // Shapes wait here until the whole model has been checked, so a fault found late cannot
        // leave half of the model in the lists.
        std::vector<std::pair<RobotList, std::vector<RobotShape>>> made;
        // A left side mirrored from a faulty right side would only repeat the right side's faults.
        std::vector<std::string_view> faultyFields;
        for (const ListSource& s : sources) {
            const RobotListInfo& li = robotListInfo(s.list);
            // A left side of its own wins. Otherwise the right side is read again and mirrored,
            // unless it had faults; a left side is therefore never reported as missing.
            const std::size_t fieldStart = r.faultCount();
            if (r.has(s.field))
                made.emplace_back(s.list, readShapes(r.child(s.field), li, false));
            else if (!s.mirrorOf.empty() &&
                     std::find(faultyFields.begin(), faultyFields.end(), s.mirrorOf) == faultyFields.end())
                made.emplace_back(s.list, readShapes(r.child(s.mirrorOf), li, true));
            else if (s.mirrorOf.empty())
                r.fault(s.field, "is missing (give an empty list for none)");
            if (r.faultCount() != fieldStart) faultyFields.push_back(s.field);
        }
        if (category == RobotCategory::HandWeapon) {
            const std::string kind = r.string("kind");
            // The index decides what counts as a gun, not the "kind" text, because the pelvis list
            // is laid out by index.
            const bool gun = m >= kFirstGunModel;
            if (kind != "club" && kind != "gun")
                r.fault("kind", fmt::format("\"{}\" is neither club nor gun", kind));
            else if (m < kHandWeapons && (kind == "gun") != gun)
                r.fault("kind", fmt::format("model {} must be a {} (clubs are 0 … {}, guns {} … {})", m,
                                            gun ? "gun" : "club", kFirstGunModel - 1, kFirstGunModel,
                                            kHandWeapons - 1));
            if (!gun && r.has("holster")) r.fault("holster", "only guns are holstered");
            if (gun) {
                // The holstered twin is the same gun, moved from the hand onto the right hip.
                Placement p{kHolsterAt, math::euler(kHolsterRot), kHolsterScale};
                std::vector<RobotShape> extra;
                if (r.has("holster")) {
                    const ContentReader h = r.child("holster");
                    rejectUnknownFields(h, {"at", "rot", "scale", "shapes"});
                    // Each field falls back by itself to the default placement, so a holster may
                    // change the position alone.
                    p.at = readVec3(h, "at", kHolsterAt);
                    p.rotation = math::euler(readVec3(h, "rot", kHolsterRot));
                    p.scale = h.numberOr("scale", kHolsterScale, 0.3f, 1.5f);
                    // Read without the placement `p`, so these extra shapes are written in the
                    // pelvis's own space and are not scaled with the gun.
                    if (h.has("shapes"))
                        extra = readShapes(h.child("shapes"), robotListInfo(RobotList::PelvisWeapons), false);
                }
                std::vector<RobotShape> holstered;
                // A faulty "weapon" was already reported when the hand list was read. A sound one
                // is read again here to place it on the hip and check it against the pelvis
                // region.
                if (std::find(faultyFields.begin(), faultyFields.end(), "weapon") == faultyFields.end())
                    holstered =
                        readShapes(r.child("weapon"), robotListInfo(RobotList::PelvisWeapons), false, p);
                holstered.insert(holstered.end(), extra.begin(), extra.end());
                made.emplace_back(RobotList::PelvisWeapons, std::move(holstered));
            }
        }
        // All or nothing: with a fault, neither the name, the colours nor any shapes are stored,
        // and the boxes from resetCategory() stay.
        if (r.faultCount() != before) {
            report(before, fmt::format("; model {} shows a plain box", m));
            continue;
        }
        models_[c][static_cast<std::size_t>(m)] = std::move(info);
        for (auto& [list, shapes] : made) {
            // Only guns put a PelvisWeapons list into `made`, so the subtraction cannot go below
            // 0.
            const int entry = list == RobotList::PelvisWeapons ? m - kFirstGunModel : m;
            entries_[static_cast<int>(list)][static_cast<std::size_t>(entry)].shapes = std::move(shapes);
        }
    }
}

int RobotModelLibrary::modelCount(RobotCategory category) const {
    return static_cast<int>(models_[static_cast<int>(category)].size());
}

int RobotModelLibrary::entryCount(RobotList list) const {
    return static_cast<int>(entries_[static_cast<int>(list)].size());
}

// An index outside the list throws std::out_of_range, so callers check it against modelCount()
// first.
const RobotModelInfo& RobotModelLibrary::model(RobotCategory category, int model) const {
    return models_[static_cast<int>(category)].at(static_cast<std::size_t>(model));
}

const std::vector<RobotShape>& RobotModelLibrary::shapes(RobotList list, int entry) const {
    return entries_[static_cast<int>(list)].at(static_cast<std::size_t>(entry)).shapes;
}

// Undoes the shift of the pelvis list: holster entry 0 belongs to model kFirstGunModel, whose
// colours it shares.
const RobotModelInfo& RobotModelLibrary::modelOfEntry(RobotList list, int entry) const {
    const int m = list == RobotList::PelvisWeapons ? entry + kFirstGunModel : entry;
    return model(row(list).info.category, m);
}

GameObject& RobotModelLibrary::buildModel(Scene& scene, GameObject& parent, RobotList list, int entry,
                                          const RobotPaint& paint) const {
    const RobotListInfo& info = row(list).info;
    GameObject& object = scene.createObject(fmt::format("{}{}", info.objectName, entry), &parent);
    static const RobotModelInfo kPlain;
    // Tested before shapes() and modelOfEntry() are called, since both throw for an entry that
    // does not exist.
    const bool known = entry >= 0 && entry < entryCount(list);
    std::vector<RobotShape> fallback;
    if (!known) {
        scene.engine().log().warnf("Robot models: {} has no entry {} (it holds {}); showing a plain box",
                                   info.name, entry, entryCount(list));
        fallback = fallbackShapes(list);
    }
    // Refers to either list without copying, which is why `fallback` is declared outside the block
    // that fills it.
    const std::vector<RobotShape>& shapeList = known ? shapes(list, entry) : fallback;
    const RobotModelInfo& look = known ? modelOfEntry(list, entry) : kPlain;
    for (const RobotShape& s : shapeList) {
        // One renderer per shape on the same object; an entry with an empty shape list gives an
        // object that draws nothing.
        auto& mesh = object.addComponent<ShapeRenderer>();
        mesh.shape = s.shape;
        mesh.scale = s.scale;
        mesh.offset = s.position;
        mesh.offsetRotation = s.rotation;
        mesh.material = paint.material(s.role, look.primary, look.secondary);
    }
    return object;
}

}  // namespace gb::game
