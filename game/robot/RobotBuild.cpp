/*
 * Reads the robot's physical build from JSON and answers questions about it. load() reads the
 * pieces in file order and hands pieceOf() the ones already read, which is how duplicate names and
 * unknown parents are found. The helpers record a fault in the reader and return a usable value,
 * so one pass collects the faults of the whole file before load() decides whether to give a build.
 * shared() keeps the first result for later calls.
 */
#include "game/robot/RobotBuild.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace gb::game {
namespace {

// Starts from zeros, so a field that cannot be read still gives defined numbers; the fault stays
// in the reader, where callers can compare fault counts.
glm::vec3 vec3Of(const ContentReader& node, std::string_view field) {
    float v[3] = {0, 0, 0};
    node.numbers(field, v);
    return {v[0], v[1], v[2]};
}

PhysicsMaterial materialOf(const ContentReader& node, std::string_view field) {
    const ContentReader m = node.child(field);
    return {m.number("friction", 0, 10), m.numberOr("restitution", 0)};
}

ColliderSettings colliderOf(const ContentReader& node) {
    const ContentReader c = node.child("collider");
    const std::string type = c.string("type");
    const glm::vec3 centre = c.has("center") ? vec3Of(c, "center") : glm::vec3(0.0f);
    if (type == "box") {
        // An unreadable field comes back as zeros and would also fail the positive test, so the
        // test runs only when reading added no fault.
        const std::size_t before = c.faultCount();
        const glm::vec3 half = vec3Of(c, "halfExtents");
        if (c.faultCount() == before && std::min({half.x, half.y, half.z}) <= 0)
            c.fault("halfExtents", "must be positive");
        return ColliderSettings::box(half, centre);
    }
    if (type == "sphere") return ColliderSettings::sphere(c.number("radius", 0.01f, 5), centre);
    if (type == "capsule") {
        const float r = c.number("radius", 0.01f, 5);
        const float h = c.number("height", 0.02f, 10);
        // The height spans both round ends: a radius of 0.3 needs a height of at least 0.6.
        if (h < 2 * r) c.fault("height", "must be at least twice the radius");
        return ColliderSettings::capsule(r, h, centre);
    }
    // A type that is not a string is left to the read above; this covers only a string that names
    // no known shape.
    if (c.child("type").json().is_string())
        c.fault("type", fmt::format("expected \"box\", \"sphere\" or \"capsule\" (got \"{}\")", type));
    return ColliderSettings{};
}

// Without a "drive" block the AngularDrive defaults stand. Inside one, the optional fields keep
// their defaults when absent.
AngularDrive driveOf(const ContentReader& node) {
    AngularDrive d;
    if (!node.has("drive")) return d;
    const ContentReader r = node.child("drive");
    d.spring = r.number("spring", 0, 1e8f);
    d.damper = r.number("damper", 0, 1e8f);
    d.maxCorrectionSpeed = r.numberOr("maxCorrectionSpeed", d.maxCorrectionSpeed);
    if (r.has("maxForce")) d.maxForce = r.number("maxForce", 0, std::numeric_limits<float>::max());
    return d;
}

// The presence of a "limits" block is what enables limits. X has separate low and high ends, while
// Y and Z take one angle each from 0 to 180.
AngularLimits limitsOf(const ContentReader& node) {
    AngularLimits l;
    if (!node.has("limits")) return l;
    const ContentReader r = node.child("limits");
    l.enabled = true;
    l.lowX = r.number("lowX", -180, 180);
    l.highX = r.number("highX", -180, 180);
    l.y = r.number("y", 0, 180);
    l.z = r.number("z", 0, 180);
    if (l.lowX > l.highX) r.fault("lowX", "must not exceed highX");
    return l;
}

// `soFar` must hold exactly the pieces listed earlier. That forces parents before children, which
// RobotFactory relies on when it looks up a parent's bone and body by index.
RobotPieceBuild pieceOf(const ContentReader& p, const RobotBuild& soFar) {
    RobotPieceBuild piece;
    piece.name = p.string("name");
    piece.parent = p.stringOr("parent", "");
    if (soFar.find(piece.name) >= 0) p.fault("name", fmt::format("\"{}\" appears twice", piece.name));
    // The two sides differ in both bad cases: a first piece with a parent, and a later piece
    // without one.
    if (soFar.pieces.empty() != piece.parent.empty())
        p.fault("parent", "the first piece (the pelvis) has no parent and every other piece has one");
    else if (!piece.parent.empty() && soFar.find(piece.parent) < 0)
        p.fault("parent", fmt::format("\"{}\" is not a piece listed before this one", piece.parent));
    piece.pivot = vec3Of(p, "pivot");
    piece.collider = colliderOf(p);
    piece.mass = p.number("mass", 0.01f, 10000);
    // One number fills all three axes, so testing x below is enough.
    piece.inertiaScale = glm::vec3(p.numberOr("inertiaScale", 1.0f));
    if (piece.inertiaScale.x <= 0) p.fault("inertiaScale", "must be positive");
    piece.drive = driveOf(p);
    piece.limits = limitsOf(p);
    piece.iterations = p.integerOr("iterations", 0, 0, 1000);
    piece.continuousCollision = p.booleanOr("continuousCollision", false);
    // The default depends on the place in the tree: the pelvis follows no bone, a limb follows its
    // bone directly.
    const std::string follow = p.stringOr("follow", piece.parent.empty() ? "none" : "bone");
    if (follow == "bone")
        piece.follow = BoneFollow::Direct;
    else if (follow == "eased")
        piece.follow = BoneFollow::Eased;
    else if (follow == "none")
        piece.follow = BoneFollow::None;
    else
        p.fault("follow", fmt::format("expected \"bone\", \"eased\" or \"none\" (got \"{}\")", follow));
    piece.rotateVelocity = p.numberOr("rotateVelocity", 10.0f);
    piece.driven = !piece.parent.empty();
    return piece;
}

// The build survives for the engine run; resetting the program-wide values drops it.
struct SharedBuild {
    // Empty means not read yet, which differs from a stored build without pieces after a failed
    // read.
    std::optional<RobotBuild> build;
};

}  // namespace

int RobotBuild::find(std::string_view name) const {
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].name == name) return int(i);
    return -1;
}

// The pointer goes into `pieces`, so it is good only until that list changes.
const RobotPieceBuild* RobotBuild::piece(std::string_view name) const {
    const int i = find(name);
    return i < 0 ? nullptr : &pieces[std::size_t(i)];
}

float RobotBuild::totalMass() const {
    float m = 0;
    for (const auto& p : pieces) m += p.mass;
    return m;
}

// Starts at ground level, so the result is never negative. A sphere of radius 0.2 centred at y =
// 1.5 reaches 1.7; a capsule counts half its full height, round ends included.
float RobotBuild::height() const {
    float top = 0;
    for (const auto& p : pieces) {
        const ColliderSettings& c = p.collider;
        const float up = c.type == ShapeType::Box      ? c.halfExtents.y
                         : c.type == ShapeType::Sphere ? c.radius
                                                       : c.height * 0.5f;
        top = std::max(top, p.centre().y + up);
    }
    return top;
}

std::optional<RobotBuild> RobotBuild::load(const std::filesystem::path& file,
                                           std::vector<std::string>& faults) {
    const ContentReader root = ContentReader::load(file);
    RobotBuild build;
    const ContentReader pieces = root.child("pieces");
    if (pieces.present() && (!pieces.isArray() || pieces.size() == 0))
        root.fault("pieces", "must be a non-empty array");
    // pieceOf() returns before the push, so it sees the earlier pieces but not its own.
    for (std::size_t i = 0; i < pieces.size(); ++i) build.pieces.push_back(pieceOf(pieces.at(i), build));
    // RobotBody::pelvis() and pelvisJoint() take the front of their lists without looking at
    // names, so the pelvis has to come first.
    if (!build.pieces.empty() && build.pieces.front().name != "pelvis")
        pieces.at(0).fault("name", "the first piece must be \"pelvis\"");
    const ContentReader materials = root.child("materials");
    build.grip = materialOf(materials, "grip");
    build.slide = materialOf(materials, "slide");
    build.body = materialOf(materials, "body");
    build.maxDrag = root.number("maxDrag", 0, 1000);
    build.angularDrag = root.number("angularDrag", 0, 1000);
    build.pushPerUnit = root.number("pushPerUnit", 0, 100);
    build.fullSpring = root.number("fullSpring", 0, 1e8f);
    // Copied before the early return, so the caller gets the faults of a rejected file too. They
    // are added to what `faults` already holds.
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    if (!root.ok()) return std::nullopt;
    return build;
}

const RobotBuild& RobotBuild::shared(Engine& engine) {
    SharedBuild& slot = engine.values().get<SharedBuild>();
    if (!slot.build) {
        std::vector<std::string> faults;
        slot.build = load(contentDir() / "robots" / "build.json", faults);
        for (const std::string& fault : faults) engine.log().errorf("Robot build not loaded: {}", fault);
        // Storing an empty build keeps later calls from reading and logging the bad file again.
        if (!slot.build) slot.build = RobotBuild{};
    }
    return *slot.build;
}

}  // namespace gb::game
