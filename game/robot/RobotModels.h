#pragma once

#include "engine/graphics/ShapeRenderer.h"
#include "game/robot/RobotPaint.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb {
class Engine;
class GameObject;
class Log;
class Scene;
}  // namespace gb

namespace gb::game {

/// The part categories that have models on the robot, numbered as the shop and the store number them.
enum class RobotCategory : std::uint8_t { Head, Body, Arms, Legs, HandWeapon, ShoulderWeapon };
/// Number of RobotCategory values.
inline constexpr int kRobotCategoryCount = 6;

/// The robot's model lists: a model of a category shows one entry in each list of that category.
enum class RobotList : std::uint8_t {
    Heads,
    Necks,
    Spine1,
    Spine2,
    RightUpperArm,
    LeftUpperArm,
    RightForeArm,
    LeftForeArm,
    RightHand,
    LeftHand,
    Pelvis,
    LeftThigh,
    RightThigh,
    LeftShin,
    RightShin,
    LeftFoot,
    RightFoot,
    Weapons,
    PelvisWeapons,
    ShoulderWeapons,
};
/// Number of RobotList values.
inline constexpr int kRobotListCount = 20;

/// What the game knows about one model list.
struct RobotListInfo {
    RobotList list;
    /// The assembly's name of the list ("_heads", "_rua" …).
    std::string_view name;
    /// Name of a built entry's object, followed by its entry number ("Head3", "ForeArmL0").
    std::string_view objectName;
    /// The physical body whose frame the shapes are given in ("head", "upperArmR" …).
    std::string_view body;
    RobotCategory category;
    /// Number of entries: the category's model count, or 7 for the holstered guns.
    int entries;
    /// Box in the body's frame that every shape centre must lie in (generous: it only catches misplaced
    /// parts).
    glm::vec3 regionMin, regionMax;
};

/// The facts of `list`.
const RobotListInfo& robotListInfo(RobotList list);
/// The list with the assembly's name `name` ("_heads"), if any.
std::optional<RobotList> robotListByName(std::string_view name);
/// Models in a category: 12 heads, bodies, arm sets and leg sets, 14 hand weapons, 5 shoulder weapons.
int robotModelCount(RobotCategory category);
/// The category's data file in the robots content folder ("heads.json" …).
std::string_view robotCategoryFile(RobotCategory category);
/// Hand weapons 0 … 6 are clubs, 7 … 13 guns; entry m − 7 of the holster list is gun m's holstered twin.
inline constexpr int kFirstGunModel = 7;

/// One shape of a model in its body's frame, ready to become a ShapeRenderer.
struct RobotShape {
    ShapeDesc shape;
    glm::vec3 scale{1.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    PaintRole role = PaintRole::Primary;
};

/// What the shop and the builder know of one model besides its shapes.
struct RobotModelInfo {
    std::string name;
    glm::vec3 primary{0.6f};
    glm::vec3 secondary{0.4f};
    /// True when the data was missing or bad and the model shows plain boxes instead.
    bool fallback = true;
};

/// The robot models of the game, loaded from content/robots (one file per category, format in
/// content/robots/README.md), and the builder that turns an entry into mesh renderers. A model that is
/// missing or fails validation becomes a plain box in its body's region, so assembly never lacks an entry.
class RobotModelLibrary {
public:
    /// Every model starts as the box fallback until load() replaces it.
    RobotModelLibrary();

    /// The library of an engine run, loaded from the content folder's "robots" directory on first use
    /// (faults go to the engine log). Resetting the program-wide values drops it.
    static RobotModelLibrary& shared(Engine& engine);

    /// Loads every category file in `dir`; faults name the file and field and go to `log` when given.
    /// Returns the number of faults (0 for good content).
    int load(const std::filesystem::path& dir, Log* log);
    /// The faults of the last load, one message each.
    const std::vector<std::string>& faults() const { return faults_; }

    /// Number of models in a category (at least its robotModelCount).
    int modelCount(RobotCategory category) const;
    /// Number of entries in a list.
    int entryCount(RobotList list) const;
    /// Name, paints and fallback flag of model `model` of `category`; model numbers are checked by the
    /// caller.
    const RobotModelInfo& model(RobotCategory category, int model) const;
    /// The shapes of entry `entry` of `list` (entry m − 7 of the holster list belongs to hand weapon m).
    const std::vector<RobotShape>& shapes(RobotList list, int entry) const;
    /// The model that entry `entry` of `list` shows.
    const RobotModelInfo& modelOfEntry(RobotList list, int entry) const;

    /// Builds entry `entry` of `list` as a new child of `parent` named after the list and entry ("Head3"),
    /// holding one ShapeRenderer per shape, and returns it. An entry outside the list is logged and built as
    /// the box fallback.
    GameObject& buildModel(Scene& scene, GameObject& parent, RobotList list, int entry,
                           const RobotPaint& paint) const;

private:
    struct Entry {
        std::vector<RobotShape> shapes;
    };
    void resetCategory(RobotCategory category, int models);
    void loadCategory(RobotCategory category, const std::filesystem::path& file);

    std::array<std::vector<RobotModelInfo>, kRobotCategoryCount> models_;
    std::array<std::vector<Entry>, kRobotListCount> entries_;
    std::vector<std::string> faults_;
};

}  // namespace gb::game
