#include "scenes/arena/ArenaBuilder.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/physics/Body.h"
#include "scenes/Decor.h"

#include <cmath>
#include <string>

namespace gb::scenes {
namespace {

constexpr float kPi = 3.14159265f;
/// Half the height of a wall's collider: tall enough that no robot is thrown over it.
constexpr float kColliderHalfHeight = 1.5f;

/// One straight wall: its centre line on the floor from `a` to `b`, and the outward side.
struct WallSegment {
    glm::vec2 a, b;
    glm::vec2 outward;
    /// How far the wall runs on past each corner, so neighbouring walls meet on the outside.
    float overrun = 0.0f;
};

std::vector<WallSegment> wallSegments(const PlayArea& area, float thickness) {
    const std::vector<glm::vec2> corners = area.outline();
    std::vector<WallSegment> walls;
    const std::size_t n = corners.size();
    const float corner = kPi / static_cast<float>(n);
    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec2 a = corners[k], b = corners[(k + 1) % n];
        const glm::vec2 along = glm::normalize(b - a);
        glm::vec2 outward{along.y, -along.x};
        if (glm::dot(outward, (a + b) * 0.5f - area.centre) < 0) outward = -outward;
        // A rectangle's walls along x run past the corners and the others stop at them, as the deck was
        // always built; a polygon's run on by the mitre of their corner.
        float overrun = thickness * std::tan(corner);
        if (area.shape == PlayArea::Shape::Rectangle) overrun = std::abs(along.x) > 0.5f ? thickness : 0.0f;
        walls.push_back({a, b, outward, overrun});
    }
    return walls;
}

float headingOf(glm::vec2 along) {
    // A turn by θ about y takes +x to (cos θ, −sin θ).
    return std::atan2(-along.y, along.x) * 180.0f / kPi;
}

void addFloor(Scene& scene, GameObject& parent, const ArenaSet& set) {
    const PlayArea& area = set.playArea;
    const glm::vec3 middle{area.centre.x, -0.25f, area.centre.y};
    if (area.shape == PlayArea::Shape::Rectangle) {
        addBox(scene, &parent, "Floor", middle,
               {area.halfExtents.x * 2 + 2, 0.5f, area.halfExtents.y * 2 + 2}, set.floor.floor);
    } else {
        const float across = 2.0f * area.radius / std::cos(kPi / static_cast<float>(area.sides)) + 2.0f;
        addShape(scene, &parent, "Floor", ShapeDesc::cylinder(), middle, {across, 0.5f, across},
                 set.floor.floor);
    }
    // The ground beyond the walls, so the arena sits on something instead of floating.
    const float reach = set.floor.groundReach * 2.0f;
    addBox(scene, &parent, "Ground", {0, -0.6f, 0}, {reach, 0.5f, reach}, set.floor.ground);
}

void addPost(Scene& scene, GameObject& parent, const ArenaWalls& w, glm::vec2 at) {
    const float height = w.height + w.postRise;
    addShape(scene, &parent, "Post", ShapeDesc::cylinder(), {at.x, height * 0.5f, at.y},
             {w.postWidth, height, w.postWidth}, w.post);
    if (w.hasPostLights)
        addShape(scene, &parent, "PostLight", ShapeDesc::sphere(), {at.x, height + 0.06f, at.y},
                 glm::vec3(w.postWidth * 0.5f), w.postLight);
}

/// A static box collider standing on the floor.
void addWallCollider(Scene& scene, GameObject& parent, int index, glm::vec2 centre, float heading,
                     glm::vec3 half) {
    GameObject& o = scene.createObject("SetWall" + std::to_string(index), &parent);
    o.transform().setPosition({centre.x, kColliderHalfHeight, centre.y});
    o.transform().setRotation(math::euler(0, heading, 0));
    auto& body = o.addComponent<Body>();
    body.isStatic = true;
    body.colliders.push_back(ColliderSettings::box(half));
    body.material = {0.9f, 0.0f};
}

/// Whether a wall stands where one of the fight's square walls already does.
bool isOuterSquareWall(const WallSegment& s) {
    const glm::vec2 mid = (s.a + s.b) * 0.5f;
    const float edge = PlayArea::kMaxReach;
    const bool alongX = std::abs(s.a.y - s.b.y) < 1e-3f, alongZ = std::abs(s.a.x - s.b.x) < 1e-3f;
    return (alongX && std::abs(std::abs(mid.y) - edge) < 1e-3f) ||
           (alongZ && std::abs(std::abs(mid.x) - edge) < 1e-3f);
}

int addWalls(Scene& scene, GameObject& parent, const ArenaSet& set) {
    const ArenaWalls& w = set.walls;
    GameObject& colliders = scene.createObject("SetColliders", &parent);
    int extra = 0;
    const std::vector<WallSegment> segments = wallSegments(set.playArea, w.thickness);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const WallSegment& s = segments[k];
        const glm::vec2 along = glm::normalize(s.b - s.a);
        const float length = glm::length(s.b - s.a) + 2.0f * s.overrun;
        const glm::vec2 mid = (s.a + s.b) * 0.5f + s.outward * (w.thickness * 0.5f);
        const float heading = headingOf(along);
        const std::string n = std::to_string(k);
        GameObject& wall = addBox(scene, &parent, "Wall" + n, {mid.x, w.height * 0.5f, mid.y},
                                  {length, w.height, w.thickness}, w.material);
        wall.transform().setLocalRotation(math::euler(0, heading, 0));
        if (w.hasStrip) {
            GameObject& strip = addBox(scene, &parent, "WallStrip" + n, {mid.x, w.height + 0.05f, mid.y},
                                       {length, 0.1f, std::min(0.25f, w.thickness)}, w.strip);
            strip.transform().setLocalRotation(math::euler(0, heading, 0));
        }
        if (!isOuterSquareWall(s)) {
            addWallCollider(scene, colliders, static_cast<int>(k), mid, heading,
                            {length * 0.5f, kColliderHalfHeight, w.thickness * 0.5f});
            ++extra;
        }
        if (!w.hasPosts) continue;
        const float edge = glm::length(s.b - s.a);
        const int steps =
            w.postSpacing > 0 ? std::max(1, static_cast<int>(std::lround(edge / w.postSpacing))) : 1;
        for (int j = 0; j < steps; ++j)
            addPost(scene, parent, w,
                    s.a + along * (edge * static_cast<float>(j) / static_cast<float>(steps)) +
                        s.outward * (w.thickness * 0.5f));
    }
    return extra;
}

GameObject& addDecor(Scene& scene, GameObject& parent, const ArenaSet& set) {
    // Every prop is one shape on one object: nothing to move, nothing to update, one transform.
    GameObject& decor = scene.createObject("ArenaDecor", &parent);
    for (const ArenaProp& p : set.props) {
        auto& mesh = decor.addComponent<ShapeRenderer>();
        mesh.shape = p.shape;
        mesh.scale = p.size;
        mesh.offset = p.centre();
        mesh.offsetRotation = math::euler(p.rotation);
        mesh.material = p.material;
    }
    return decor;
}

}  // namespace

BuiltArenaSet buildArenaScenery(Scene& scene, GameObject& parent, const ArenaSet& set) {
    BuiltArenaSet built;
    GameObject& lightObject = scene.createObject("Lighting");
    Lighting& light = lightObject.addComponent<SceneLighting>().lighting;
    light = set.lighting;
    light.shadowCentre = {set.playArea.centre.x, 0.0f, set.playArea.centre.y};
    light.shadowRadius = set.playArea.extent() * 1.5f;
    built.lighting = &lightObject;
    GameObject& holder = scene.createObject("ArenaSet", &parent);
    addFloor(scene, holder, set);
    built.extraWallColliders = addWalls(scene, holder, set);
    built.decor = &addDecor(scene, holder, set);
    return built;
}

}  // namespace gb::scenes
