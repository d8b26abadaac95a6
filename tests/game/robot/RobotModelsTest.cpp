/*
 * Checks the robot's model library from both sides: the shipped files must load without a fault
 * and give models that sit on their bodies, differ from each other and stay within a shape budget,
 * while damaged files must name their faults and turn models into boxes without changing list
 * lengths. Tests of good content share one library loaded on first use and build its entries into
 * a throwaway scene. Tests of bad content copy the shipped files to a temporary folder, damage one
 * and load a library of their own. The skeleton and world boxes below are written by hand, so
 * placement is judged independently of the loader.
 */
#include "game/robot/RobotModels.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace gb::game {
namespace {

std::filesystem::path shippedDir() {
    return contentDir() / "robots";
}

// Loaded once, on the first call, and handed out as const so that no test can change what the next
// one sees. It gets no log, so a fault would pass silently here; the first test below loads its
// own copy to catch that.
const RobotModelLibrary& shipped() {
    static const RobotModelLibrary library = [] {
        RobotModelLibrary l;
        l.load(shippedDir(), nullptr);
        return l;
    }();
    return library;
}

// The robot's bodies in their rest pose, as the assembly hangs them: pivots and parents.
struct Joint {
    const char* body;
    // Null marks the root, which hangs on the robot object itself.
    const char* parent;
    glm::vec3 pivot;  // in the parent's frame
};
// A parent must come before its children, because buildRig() makes one pass and looks each parent
// up among those already built. Pivots add up along the chain: a foot rests at 1.10 - 0.5 - 0.48 =
// 0.12 above the ground, and a hand at 1.10 + 0.15 + 0.28 + 0.38 - 0.42 - 0.38 = 1.11.
constexpr Joint kSkeleton[] = {
    {"pelvis", nullptr, {0, 1.10f, 0}},         {"spine1", "pelvis", {0, 0.15f, 0}},
    {"spine2", "spine1", {0, 0.28f, 0}},        {"head", "spine2", {0, 0.45f, 0}},
    {"upperArmR", "spine2", {0.42f, 0.38f, 0}}, {"upperArmL", "spine2", {-0.42f, 0.38f, 0}},
    {"foreArmR", "upperArmR", {0, -0.42f, 0}},  {"foreArmL", "upperArmL", {0, -0.42f, 0}},
    {"handR", "foreArmR", {0, -0.38f, 0}},      {"handL", "foreArmL", {0, -0.38f, 0}},
    {"thighR", "pelvis", {0.16f, 0, 0}},        {"thighL", "pelvis", {-0.16f, 0, 0}},
    {"shinR", "thighR", {0, -0.5f, 0}},         {"shinL", "thighL", {0, -0.5f, 0}},
    {"footR", "shinR", {0, -0.48f, 0}},         {"footL", "shinL", {0, -0.48f, 0}},
};

using Rig = std::map<std::string, GameObject*, std::less<>>;

// The objects belong to the scene; the map only finds them by body name and must not be used after
// the scene is gone.
Rig buildRig(Scene& scene, GameObject& root) {
    Rig rig;
    for (const Joint& j : kSkeleton) {
        // at() throws when a parent is missing from the map, so a wrong order in the table stops
        // the test at once.
        GameObject& o = scene.createObject(j.body, j.parent ? rig.at(j.parent) : &root);
        o.transform().setLocalPosition(j.pivot);
        rig[j.body] = &o;
    }
    return rig;
}

// Throws if a list names a body the skeleton lacks, so kSkeleton has to cover every body that
// robotListInfo() can return.
GameObject& bodyOf(Rig& rig, RobotList list) {
    return *rig.at(std::string(robotListInfo(list).body));
}

// Where each body's shapes may be in the world with the robot standing at the origin in its rest pose: drawn
// from the skeleton, generous, and written independently of the loader's own regions. Left bodies mirror
// these.
struct WorldBox {
    const char* body;
    glm::vec3 min, max;
};
// Only centre and right bodies are listed. As an example of the slack, footR has its pivot at
// (0.16, 0.12, 0) inside a box from -0.2 to 0.5 across and -0.1 to 0.3 up.
constexpr WorldBox kWorldBoxes[] = {
    {"head", {-0.6f, 1.8f, -0.6f}, {0.6f, 3.0f, 0.6f}},
    {"spine1", {-0.6f, 1.0f, -0.5f}, {0.6f, 1.8f, 0.5f}},
    {"spine2", {-0.85f, 1.35f, -0.7f}, {0.85f, 3.2f, 1.0f}},
    {"upperArmR", {0.0f, 1.3f, -0.45f}, {0.9f, 2.25f, 0.45f}},
    {"foreArmR", {0.05f, 0.95f, -0.4f}, {0.8f, 1.65f, 0.4f}},
    {"handR", {-0.1f, 0.0f, -0.6f}, {1.0f, 1.6f, 1.4f}},
    {"pelvis", {-0.85f, 0.1f, -0.6f}, {0.85f, 1.6f, 0.6f}},
    {"thighR", {-0.25f, 0.35f, -0.4f}, {0.55f, 1.35f, 0.4f}},
    {"shinR", {-0.25f, -0.05f, -0.4f}, {0.55f, 0.8f, 0.4f}},
    {"footR", {-0.2f, -0.1f, -0.4f}, {0.5f, 0.3f, 0.6f}},
};

// Tries the exact name first, then swaps the last letter for R and mirrors that box. The name must
// not be empty, since its last letter is overwritten.
WorldBox worldBox(std::string_view body) {
    for (const WorldBox& b : kWorldBoxes)
        if (body == b.body) return b;
    std::string right(body);
    right.back() = 'R';
    // Mirroring negates x and also swaps its ends, or min would exceed max: upperArmR spans 0.0 to
    // 0.9, so upperArmL spans -0.9 to 0.0.
    for (const WorldBox& b : kWorldBoxes)
        if (right == b.body) return {b.body, {-b.max.x, b.min.y, b.min.z}, {-b.min.x, b.max.y, b.max.z}};
    // ADD_FAILURE marks the test as failed but does not leave the function, so something still has
    // to be returned.
    ADD_FAILURE() << "no world box for body " << body;
    return {};
}

std::vector<ShapeRenderer*> meshesOf(const GameObject& o) {
    return o.getComponents<ShapeRenderer>();
}

// Uses a library of its own because it needs the load's return value, fault list and log lines,
// which shipped() does not keep in view.
TEST(RobotModels, ShippedContentLoadsWithoutFaultsAndHasEveryModel) {
    RobotModelLibrary library;
    // The level silences the output, while the capture still collects lines, so a warning during
    // the load would be counted below.
    Log log(LogLevel::Off);
    log.startCapture();
    EXPECT_EQ(library.load(shippedDir(), &log), 0);
    // Reports each fault as its own failure, so a broken file shows its reasons and not only a
    // wrong count.
    for (const std::string& fault : library.faults()) ADD_FAILURE() << fault;
    EXPECT_EQ(log.captured().size(), 0u);

    // The numbers are written out here so that the library and robotModelCount() are both held to
    // a third source and cannot drift together.
    const std::pair<RobotCategory, int> counts[] = {
        {RobotCategory::Head, 12}, {RobotCategory::Body, 12},       {RobotCategory::Arms, 12},
        {RobotCategory::Legs, 12}, {RobotCategory::HandWeapon, 14}, {RobotCategory::ShoulderWeapon, 5}};
    for (const auto& [category, count] : counts) {
        EXPECT_EQ(library.modelCount(category), count);
        EXPECT_EQ(robotModelCount(category), count);
        for (int m = 0; m < count; ++m) {
            // A model with a fault still counts towards the list length, so the counts alone would
            // not reveal one.
            EXPECT_FALSE(library.model(category, m).fallback)
                << robotCategoryFile(category) << " model " << m;
            EXPECT_FALSE(library.model(category, m).name.empty());
        }
    }
    for (int l = 0; l < kRobotListCount; ++l) {
        const auto list = static_cast<RobotList>(l);
        const RobotListInfo& info = robotListInfo(list);
        // Every list has one entry per model of its category except the holsters, which exist only
        // for the 7 guns.
        const int expected = list == RobotList::PelvisWeapons ? 7 : robotModelCount(info.category);
        ASSERT_EQ(library.entryCount(list), expected) << info.name;
        EXPECT_EQ(robotListByName(info.name), list);
        for (int e = 0; e < expected; ++e)
            EXPECT_FALSE(library.shapes(list, e).empty()) << info.name << " " << e;
    }
    // An unknown name gives an empty result, not some default list.
    EXPECT_FALSE(robotListByName("_tails").has_value());
}

// Limits the number of shapes a robot draws, first for each head and then for the costliest
// combination of models.
TEST(RobotModels, ShapeCountsStayWithinTheDrawingBudget) {
    const RobotModelLibrary& library = shipped();
    for (int m = 0; m < library.modelCount(RobotCategory::Head); ++m) {
        const auto n = library.shapes(RobotList::Heads, m).size();
        EXPECT_GE(n, 4u) << "head " << m << " is too plain";
        EXPECT_LE(n, 10u) << "head " << m << " is too costly";
    }
    // The heaviest robot the shop can put together, with a gun in hand and a shoulder weapon.
    std::size_t heaviest = 0;
    // A model's cost is the sum over all the lists of its category, since one set of arms fills
    // several lists. The dearest model of each category is then added up; categories can be mixed
    // freely, so this sum is the true worst case.
    for (int c = 0; c < kRobotCategoryCount; ++c) {
        const auto category = static_cast<RobotCategory>(c);
        std::size_t most = 0;
        for (int m = 0; m < library.modelCount(category); ++m) {
            std::size_t sum = 0;
            for (int l = 0; l < kRobotListCount; ++l) {
                const auto list = static_cast<RobotList>(l);
                // Holsters are left out because their entries are not numbered like the models:
                // entry 1 belongs to weapon 8, so indexing them with m would be wrong and would
                // run past their 7 entries.
                if (robotListInfo(list).category == category && list != RobotList::PelvisWeapons)
                    sum += library.shapes(list, m).size();
            }
            most = std::max(most, sum);
        }
        heaviest += most;
    }
    EXPECT_LE(heaviest, 80u);
}

// Builds every entry of every list on a rig in its rest pose and checks where its shapes land in
// the world, which catches an offset written for the wrong body or side.
TEST(RobotModels, EveryBuiltEntrySitsOnItsBodyInTheRestPose) {
    const RobotModelLibrary& library = shipped();
    Engine engine(1, LogLevel::Off);
    Scene scene(engine, 0, "rig");
    GameObject& root = scene.createObject("Robot");
    Rig rig = buildRig(scene, root);
    for (int l = 0; l < kRobotListCount; ++l) {
        const auto list = static_cast<RobotList>(l);
        const RobotListInfo& info = robotListInfo(list);
        GameObject& body = bodyOf(rig, list);
        const WorldBox box = worldBox(info.body);
        for (int e = 0; e < library.entryCount(list); ++e) {
            GameObject& built = library.buildModel(scene, body, list, e, RobotPaint::player());
            // The built object is named after its list and entry number, so entry 3 of a list ends
            // in 3.
            EXPECT_EQ(built.name(), std::string(info.objectName) + std::to_string(e));
            EXPECT_EQ(built.parent(), &body);
            const auto meshes = meshesOf(built);
            ASSERT_EQ(meshes.size(), library.shapes(list, e).size()) << info.name << " " << e;
            for (ShapeRenderer* mesh : meshes) {
                EXPECT_TRUE(mesh->isActiveAndEnabled());
                EXPECT_TRUE(glm::all(glm::greaterThan(mesh->scale, glm::vec3(0))));
                EXPECT_EQ(mesh->material.baseColour.a, 1.0f) << "robot parts are opaque";
                // The fourth column of the matrix is the shape's position in the world. Only this
                // centre is tested, so a large shape may reach outside the box.
                const glm::vec3 centre(mesh->modelMatrix()[3]);
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(centre, box.min)) &&
                            glm::all(glm::lessThanEqual(centre, box.max)))
                    << info.name << " entry " << e << " (" << library.modelOfEntry(list, e).name
                    << ") has a shape at " << centre.x << ", " << centre.y << ", " << centre.z
                    << " off its body " << info.body;
            }
            // Clears the body before the next entry, so the rig does not fill up with every model
            // in turn.
            scene.destroy(built);
        }
    }
}

// Compares a rough fingerprint of each pair of models in a category: the bounds of the shape
// centres, the shape count and the main colour.
TEST(RobotModels, ModelsOfACategoryDifferInOutlineOrPaint) {
    const RobotModelLibrary& library = shipped();
    for (int c = 0; c < kRobotCategoryCount; ++c) {
        const auto category = static_cast<RobotCategory>(c);
        struct Look {
            // Starts inside out, so the first shape sets both corners whatever its position.
            glm::vec3 min{1e9f}, max{-1e9f};
            std::size_t shapes = 0;
            glm::vec3 primary;
        };
        std::vector<Look> looks;
        for (int m = 0; m < library.modelCount(category); ++m) {
            Look look;
            look.primary = library.model(category, m).primary;
            for (int l = 0; l < kRobotListCount; ++l) {
                const auto list = static_cast<RobotList>(l);
                if (robotListInfo(list).category != category || list == RobotList::PelvisWeapons) continue;
                for (const RobotShape& s : library.shapes(list, m)) {
                    // Positions stay in the frame of each list's own body and are merged without
                    // the rig's offsets. That is no real silhouette, but it is the same for every
                    // model, which is all a comparison needs.
                    look.min = glm::min(look.min, s.position);
                    look.max = glm::max(look.max, s.position);
                    ++look.shapes;
                }
            }
            looks.push_back(look);
        }
        // Starting b after a visits each pair once and never compares a model with itself: 12
        // models make 66 pairs.
        for (std::size_t a = 0; a < looks.size(); ++a)
            for (std::size_t b = a + 1; b < looks.size(); ++b) {
                // The larger shift of the two corners counts, so models that differ only at the
                // top or only at the bottom still count as different.
                const float outline = std::max(glm::length(looks[a].min - looks[b].min),
                                               glm::length(looks[a].max - looks[b].max));
                const float paint = glm::length(looks[a].primary - looks[b].primary);
                // One difference is enough. Two models with equal shape counts and the same bounds
                // pass only if their main colours lie more than 0.15 apart.
                EXPECT_TRUE(outline > 0.02f || paint > 0.15f || looks[a].shapes != looks[b].shapes)
                    << robotCategoryFile(category) << ": models " << a << " and " << b << " look the same";
            }
    }
}

// Builds the same head three times with different paint, so shapes at the same index correspond
// and only the paint can explain a difference.
TEST(RobotModels, PaintChangesOnlyTheGlowAndAWreckGoesDark) {
    const RobotModelLibrary& library = shipped();
    Engine engine(1, LogLevel::Off);
    Scene scene(engine, 0, "paint");
    GameObject& root = scene.createObject("Robot");
    const auto player = meshesOf(library.buildModel(scene, root, RobotList::Heads, 0, RobotPaint::player()));
    const auto enemy = meshesOf(library.buildModel(scene, root, RobotList::Heads, 0, RobotPaint::enemy()));
    const auto wreck =
        meshesOf(library.buildModel(scene, root, RobotList::Heads, 0, RobotPaint::enemy().wrecked()));
    ASSERT_EQ(player.size(), enemy.size());
    bool sawGlow = false;
    for (std::size_t i = 0; i < player.size(); ++i) {
        const Material& p = player[i]->material;
        const Material& e = enemy[i]->material;
        // Shapes that glow take their colour from the wearer, so they are checked for hue; the
        // others must match exactly between player and enemy.
        if (p.emissiveStrength > 0) {
            sawGlow = true;
            EXPECT_GT(p.emissive.b, p.emissive.r) << "the player glows cyan";
            EXPECT_GT(e.emissive.r, e.emissive.b) << "an enemy glows warm";
        } else {
            EXPECT_EQ(p.baseColour, e.baseColour) << "paint is the model's own, whoever wears it";
        }
        EXPECT_EQ(wreck[i]->material.emissiveStrength, 0.0f);
        // A wreck may be darker but never brighter. The small margin lets a colour that is already
        // black stay equal.
        EXPECT_LT(glm::length(glm::vec3(wreck[i]->material.baseColour)),
                  glm::length(glm::vec3(e.baseColour)) + 1e-6f);
    }
    // Without this, a head with no glowing shape would skip the hue checks and the test would
    // still pass.
    EXPECT_TRUE(sawGlow) << "the starter head has glowing eyes";
}

// The caller gets a usable object even for a bad number, so one wrong entry cannot stop a robot
// from being built.
TEST(RobotModels, AnEntryOutsideItsListIsLoggedAndBuiltAsABox) {
    const RobotModelLibrary& library = shipped();
    Engine engine(1, LogLevel::Off);
    engine.log().startCapture();
    Scene scene(engine, 0, "bad number");
    GameObject& root = scene.createObject("Robot");
    // One below the range, the first past the 12 heads, and one far beyond.
    for (int entry : {-1, 12, 99}) {
        GameObject& built = library.buildModel(scene, root, RobotList::Heads, entry, RobotPaint::player());
        ASSERT_EQ(meshesOf(built).size(), 1u);
        EXPECT_EQ(meshesOf(built)[0]->shape.kind, ShapeDesc::Kind::Box);
    }
    int warnings = 0;
    // A matching line adds 1 and any other adds 0, so the total must be one warning per bad call.
    for (const LogLine& line : engine.log().captured())
        warnings += line.text.find("_heads has no entry") != std::string::npos;
    EXPECT_EQ(warnings, 3);
}

// Broken copies of the shipped content: each fault names its file and field, and only its model turns to a
// box.
struct BrokenCase {
    const char* file;
    const char* pointer;  // JSON pointer of the value to replace (or remove, when `value` is null)
    // JSON text, so a string value carries its own quotes inside the raw literal.
    const char* value;
    const char* message;  // expected in the first fault
    int model;            // the model that falls back (-1: every model of the file)
    // Also what load() must return, so a row that breaks two rules at once has to say 2.
    int faults = 1;       // every fault of the file is named, each once
};

// GoogleTest finds this overload by argument type, so a case prints as its file and pointer and
// not as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.file << c.pointer;
}

// Each row changes one value in a copy of the shipped files, so it relies on that path existing
// there. The rows cover wrong words, types and colours, sizes and positions out of range, a
// missing part, and two faults that spoil a whole file.
const BrokenCase kBrokenCases[] = {
    {"heads.json", "/models/0/head/0/shape", R"("pyramid")", "heads.json: field 'models[0].head[0].shape'",
     0},
    {"heads.json", "/models/3/head/0/at", "[0, -1.9, 0]", "heads.json: field 'models[3].head[0].at'", 3},
    {"heads.json", "/models/2/head/1/size", "[0.2, -0.1, 0.2]", "heads.json: field 'models[2].head[1].size'",
     2},
    {"heads.json", "/models/1/head/0/role", R"("gold")", "heads.json: field 'models[1].head[0].role'", 1},
    {"heads.json", "/models/1/head/0/colour", R"("red")", "heads.json: field 'models[1].head[0].colour'", 1},
    {"heads.json", "/models/4/primary", R"("#12345")", "heads.json: field 'models[4].primary'", 4},
    {"heads.json", "/models/5/neck", nullptr, "heads.json: field 'models[5].neck'", 5},
    {"heads.json", "/models/6/head", R"({"shape": "box"})", "heads.json: field 'models[6].head'", 6},
    {"bodies.json", "/models/0/chest/0/size", R"("big")", "bodies.json: field 'models[0].chest[0].size'", 0},
    {"arms.json", "/models/7/hand/0/at", "[0, 0.9, 0]", "arms.json: field 'models[7].hand[0].at'", 7},
    // Too short for a capsule, and a capsule takes no radius.
    {"legs.json", "/models/9/foot/0/shape", R"("capsule")", "legs.json: field 'models[9].foot[0]", 9, 2},
    {"legs.json", "/models/2/thigh/0/mirror", "1", "legs.json: field 'models[2].thigh[0].mirror'", 2},
    {"hand_weapons.json", "/models/2/kind", R"("gun")", "hand_weapons.json: field 'models[2].kind'", 2},
    {"hand_weapons.json", "/models/8/holster/scale", "9",
     "hand_weapons.json: field 'models[8].holster.scale'", 8},
    {"shoulder_weapons.json", "/models/4/name", "7", "shoulder_weapons.json: field 'models[4].name'", 4},
    {"shoulder_weapons.json", "/models", R"({"a": 1})", "shoulder_weapons.json: field 'models'", -1},
    {"heads.json", "", R"([1, 2])", "heads.json: must be an object", -1},
};

class RobotModelsBroken : public ::testing::TestWithParam<BrokenCase> {};

// Copies all files and then damages one, so every fault reported must come from the change in the
// table.
TEST_P(RobotModelsBroken, NamesFileAndFieldAndFallsBackToABox) {
    const BrokenCase& c = GetParam();
    test::TempDir dir;
    for (int cat = 0; cat < kRobotCategoryCount; ++cat) {
        const std::string file(robotCategoryFile(static_cast<RobotCategory>(cat)));
        std::filesystem::copy_file(shippedDir() / file, dir.path() / file);
    }
    std::ifstream in(shippedDir() / c.file);
    nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json::json_pointer pointer(c.pointer);
    if (c.value) {
        // An empty pointer stands for the whole document, which is how a row replaces the file's
        // root.
        if (pointer.empty())
            doc = nlohmann::json::parse(c.value);
        else
            doc[pointer] = nlohmann::json::parse(c.value);
    } else {
        // Removal erases a key from the parent, which works only when the parent is a JSON object;
        // a row without a value must therefore point at a named field, not an array element.
        doc[pointer.parent_pointer()].erase(pointer.back());
    }
    // Overwrites the copy made above. The stream is a temporary, so the file is closed before
    // load() reads it.
    std::ofstream(dir.path() / c.file) << doc.dump(1);

    RobotModelLibrary library;
    // Stops here on a mismatch, since the next line reads the first fault and needs at least one.
    ASSERT_EQ(library.load(dir.path(), nullptr), c.faults) << ::testing::PrintToString(library.faults());
    EXPECT_NE(library.faults()[0].find(c.message), std::string::npos) << library.faults()[0];

    RobotCategory category{};
    // The table holds only the file name, so the category is found by trying each one's file.
    for (int cat = 0; cat < kRobotCategoryCount; ++cat)
        if (robotCategoryFile(static_cast<RobotCategory>(cat)) == c.file)
            category = static_cast<RobotCategory>(cat);
    ASSERT_EQ(library.modelCount(category), robotModelCount(category))
        << "a broken file keeps its list lengths";
    // Checks both directions: the damaged model must have fallen back, and its neighbours must not
    // have.
    for (int m = 0; m < library.modelCount(category); ++m)
        EXPECT_EQ(library.model(category, m).fallback, c.model < 0 || m == c.model) << "model " << m;

    // When the whole file is bad every model is a box, so model 0 serves as the sample.
    const int broken = c.model < 0 ? 0 : c.model;
    Engine engine(1, LogLevel::Off);
    Scene scene(engine, 0, "broken");
    GameObject& root = scene.createObject("Robot");
    for (int l = 0; l < kRobotListCount; ++l) {
        const auto list = static_cast<RobotList>(l);
        if (robotListInfo(list).category != category || list == RobotList::PelvisWeapons) continue;
        const auto meshes = meshesOf(library.buildModel(scene, root, list, broken, RobotPaint::player()));
        // One fault turns all parts of the model into boxes: with the neck of head 5 missing, its
        // head is a single box too.
        ASSERT_EQ(meshes.size(), 1u) << robotListInfo(list).name;
        EXPECT_EQ(meshes[0]->shape.kind, ShapeDesc::Kind::Box);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RobotModelsBroken, ::testing::ValuesIn(kBrokenCases), test::PrintedName());

// Each missing file counts as one fault, and every list still has its full length, so code that
// indexes the lists keeps working.
TEST(RobotModels, AFolderWithoutFilesGivesBoxesForEveryList) {
    test::TempDir dir;
    RobotModelLibrary library;
    EXPECT_EQ(library.load(dir.path(), nullptr), kRobotCategoryCount);
    EXPECT_NE(library.faults()[0].find("heads.json: cannot open"), std::string::npos) << library.faults()[0];
    for (int l = 0; l < kRobotListCount; ++l) {
        const auto list = static_cast<RobotList>(l);
        ASSERT_GT(library.entryCount(list), 0);
        // The last entry is a single shape as well, so the lists are filled to the end.
        EXPECT_EQ(library.shapes(list, library.entryCount(list) - 1).size(), 1u);
    }
}

// A short file is one fault, however many models are missing, and the models it does hold are
// kept.
TEST(RobotModels, TooFewModelsAreNamedAndTheRestAreBoxes) {
    test::TempDir dir;
    for (int cat = 0; cat < kRobotCategoryCount; ++cat) {
        const std::string file(robotCategoryFile(static_cast<RobotCategory>(cat)));
        std::filesystem::copy_file(shippedDir() / file, dir.path() / file);
    }
    std::ifstream in(shippedDir() / "hand_weapons.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    // Keeps models 0 to 8 and drops 9 to 13.
    doc["models"].erase(doc["models"].begin() + 9, doc["models"].end());
    std::ofstream(dir.path() / "hand_weapons.json") << doc.dump();
    RobotModelLibrary library;
    ASSERT_EQ(library.load(dir.path(), nullptr), 1);
    EXPECT_NE(library.faults()[0].find(
                  "hand_weapons.json: field 'models': holds 9 models where the robot needs 14"),
              std::string::npos)
        << library.faults()[0];
    // The two sides of the cut: 8 is the last model read from the file and 9 the first one filled
    // in.
    EXPECT_FALSE(library.model(RobotCategory::HandWeapon, 8).fallback);
    EXPECT_TRUE(library.model(RobotCategory::HandWeapon, 9).fallback);
    EXPECT_EQ(library.entryCount(RobotList::PelvisWeapons), 7);
    // Holster entry e belongs to weapon e + 7. Entry 6 is weapon 13, which was cut, so it is one
    // box; entry 1 is weapon 8, which was kept, so it has its own shapes.
    EXPECT_EQ(library.shapes(RobotList::PelvisWeapons, 6).size(), 1u);
    EXPECT_GT(library.shapes(RobotList::PelvisWeapons, 1).size(), 1u);
}

}  // namespace
}  // namespace gb::game
