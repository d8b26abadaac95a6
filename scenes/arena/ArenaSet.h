#pragma once

#include "engine/graphics/ShapeRenderer.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "scenes/arena/PlayArea.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gb {
class ContentReader;
class Engine;
}  // namespace gb

namespace gb::scenes {

/// The walls round the play area: one segment per edge of its outline, posts along them and an optional
/// glowing strip on top.
struct ArenaWalls {
    float height = 1.2f;
    float thickness = 0.6f;
    Material material = Material::paint({0.22f, 0.30f, 0.42f}, 0.55f);
    /// A lit strip along the top; none when `hasStrip` is false.
    bool hasStrip = true;
    Material strip = Material::glow({0.35f, 0.75f, 1.0f}, 2.5f);
    /// Posts: at every corner, and along each edge about `postSpacing` metres apart (0: corners only).
    bool hasPosts = true;
    float postSpacing = 8.0f;
    float postWidth = 0.9f;
    /// Height of a post over the wall's.
    float postRise = 0.6f;
    Material post = Material::metal({0.36f, 0.42f, 0.52f}, 0.3f);
    bool hasPostLights = true;
    Material postLight = Material::glow({0.35f, 0.75f, 1.0f}, 2.5f);
};

/// The ground: the floor inside the walls with its tiles, and the wider ground round it.
struct ArenaFloor {
    Material floor;
    Material ground;
    /// How far the ground reaches from the centre.
    float groundReach = 128.0f;
};

/// One static piece of set dressing: a shape with a material at a place, never moved and never hit.
struct ArenaProp {
    ShapeDesc shape = ShapeDesc::box();
    /// Where the piece's lowest point rests (y is its height over the floor; a piece turned on its side
    /// still rests there), its size before turning and its turn.
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    /// Degrees about x, y and z, turned about z first, then x, then y (so y is the heading).
    glm::vec3 rotation{0.0f};
    Material material;
    /// The name of its material in the file, for the object's name.
    std::string materialName;
    /// A flat floor mark (at most kFlatHeight high) may lie inside the play area; nothing else may.
    static constexpr float kFlatHeight = 0.05f;
    bool isFlat() const { return position.y + 2.0f * halfExtents().y <= kFlatHeight; }
    /// Half the size of the turned piece's bounding box along x, y and z.
    glm::vec3 halfExtents() const;
    /// The shape's centre in the arena.
    glm::vec3 centre() const { return position + glm::vec3(0.0f, halfExtents().y, 0.0f); }
    /// Whether any of the piece's footprint on the floor lies inside the play area's walls.
    bool reachesInto(const PlayArea& area) const;
};

/// One arena's set: its play area, walls, floor, sky, light, fog and props, read from
/// content/arenas/arena<N>.json.
struct ArenaSet {
    std::string name = "Arena";
    PlayArea playArea;
    ArenaWalls walls;
    ArenaFloor floor;
    /// Sun, ambient, sky and fog; the shadow area is fitted to the play area when the set is built.
    Lighting lighting;
    std::vector<ArenaProp> props;

    /// The built-in set: the square deck of 16 m with its plain walls, used when a file cannot be used.
    static ArenaSet builtIn();
    /// Reads a set. A fault in the play area makes the whole file unusable (faults gain one saying so,
    /// and the built-in set is returned); a faulty light, floor or wall value keeps its built-in value; a
    /// faulty prop, or one that stands in the play area or on a spawn point, is left out. Every fault is
    /// added to `faults` naming the file and the field.
    static ArenaSet read(const ContentReader& file, std::vector<std::string>& faults);
    /// The file of arena `arena` (1 … 5).
    static std::filesystem::path fileOf(int arena);
    /// The set of arena `arena`, read once per engine and kept; its faults go to the log as warnings.
    static const ArenaSet& shared(Engine& engine, int arena);
};

}  // namespace gb::scenes
