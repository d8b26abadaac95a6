#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemyTables.h"
#include "game/levels/ArenaLevelData.h"
#include "scenes/arena/ArenaSet.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gb::ContentReader;
using gb::scenes::ArenaProp;
using gb::scenes::ArenaSet;
using gb::scenes::PlayArea;

// A small set that reads clean: a square deck, two materials, a crate outside the walls and a floor mark.
const char* kGoodSet = R"({
  "name": "Test Yard",
  "playArea": {"shape": "rectangle", "halfExtents": [12, 12], "playerSpawn": [0, -5], "bossPoint": [0, 8],
               "spawnRing": {"radii": [8, 8], "count": 6}},
  "materials": {"deck": {"colour": [0.3, 0.3, 0.35], "roughness": 0.8, "tileSize": 2},
                "glow": {"colour": [0.1, 0.1, 0.1], "glow": [1, 0.5, 0.1], "glowStrength": 3}},
  "walls": {"height": 1.2, "thickness": 0.6, "material": "deck", "strip": "glow",
            "posts": {"spacing": 6, "width": 0.8, "rise": 0.5, "material": "deck", "light": "glow"}},
  "floor": {"material": "deck", "ground": "deck"},
  "sky": {"zenith": [0.1, 0.2, 0.4], "horizon": [0.5, 0.6, 0.7]},
  "light": {"sunDirection": [0.3, -1, 0.2], "sunColour": [1, 0.9, 0.8], "sunIntensity": 2.5},
  "fog": {"start": 20, "end": 90},
  "props": [
    {"shape": "box", "material": "deck", "position": [0, 0, 0], "size": [1.5, 1.5, 1.5],
     "around": {"count": 4, "radius": 15}},
    {"shape": "cylinder", "material": "glow", "position": [0, 0, 0], "size": [4, 0.01, 4]}
  ]
})";
constexpr std::size_t kGoodProps = 5;

ArenaSet readSet(const nlohmann::json& file, std::vector<std::string>& faults) {
    return ArenaSet::read(ContentReader::of(file, "arena9.json"), faults);
}

TEST(ArenaSet, TheTestSetReadsCleanWithItsCopiesAndLight) {
    std::vector<std::string> faults;
    const ArenaSet set = readSet(nlohmann::json::parse(kGoodSet), faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(set.name, "Test Yard");
    EXPECT_EQ(set.props.size(), kGoodProps);
    EXPECT_FLOAT_EQ(set.lighting.fogStart, 20);
    EXPECT_FLOAT_EQ(set.lighting.skyColour.b, 0.4f);
    // "around" sets the copies round the middle, each turned to face it.
    EXPECT_NEAR(set.props[1].position.x, 15, 1e-4);
    EXPECT_NEAR(set.props[1].rotation.y, 90, 1e-4);
    EXPECT_TRUE(set.props.back().isFlat());
}

/// A field of the good set replaced by a bad value, and what must become of the set.
struct BadField {
    const char* pointer;
    const char* value;
    /// The field the message names.
    const char* field;
    enum Outcome { BuiltInSet, PropDropped, ValueKept } outcome;
};

void PrintTo(const BadField& c, std::ostream* os) {
    *os << c.pointer << " " << c.value;
}

class ArenaSetBadField : public ::testing::TestWithParam<BadField> {};

// Each bad value is one message naming the file and the field; a bad play area leaves the built-in set,
// a bad prop only loses that prop, and anything else keeps its built-in value.
TEST_P(ArenaSetBadField, IsNamedAndFallsBackSafely) {
    const BadField& c = GetParam();
    nlohmann::json file = nlohmann::json::parse(kGoodSet);
    file[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
    std::vector<std::string> faults;
    const ArenaSet set = readSet(file, faults);
    ASSERT_FALSE(faults.empty());
    const std::string quoted = std::string("'") + c.field + "'";
    EXPECT_NE(faults.front().find("arena9.json"), std::string::npos) << faults.front();
    EXPECT_NE(faults.front().find(quoted), std::string::npos) << faults.front();
    const ArenaSet builtIn = ArenaSet::builtIn();
    switch (c.outcome) {
        case BadField::BuiltInSet:
            EXPECT_TRUE(set.props.empty());
            EXPECT_EQ(set.playArea.halfExtents, builtIn.playArea.halfExtents);
            EXPECT_EQ(set.playArea.shape, PlayArea::Shape::Rectangle);
            break;
        case BadField::PropDropped:
            EXPECT_LT(set.props.size(), kGoodProps);
            break;
        case BadField::ValueKept:
            EXPECT_EQ(set.props.size(), kGoodProps);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArenaSetBadField,
    ::testing::Values(
        BadField{"/playArea/shape", R"("blob")", "playArea.shape", BadField::BuiltInSet},
        BadField{"/playArea/halfExtents", "[3, 12]", "playArea.halfExtents", BadField::BuiltInSet},
        BadField{"/playArea/halfExtents", "[20, 12]", "playArea", BadField::BuiltInSet},
        BadField{"/playArea/spawnRing/radii", "[13, 8]", "playArea.spawnRing.radii", BadField::BuiltInSet},
        BadField{"/playArea/spawnRing/radii", "[4, 4]", "playArea.spawnRing.radii", BadField::BuiltInSet},
        BadField{"/playArea/playerSpawn", "[0, 40]", "playArea.playerSpawn", BadField::BuiltInSet},
        BadField{"/playArea/centre", "[1, 2, 3, 4]", "playArea.centre", BadField::BuiltInSet},
        BadField{"/light/sunDirection", "[0, 1, 0]", "light.sunDirection", BadField::ValueKept},
        BadField{"/light/sunColour", "[2, 0, 0]", "light.sunColour", BadField::ValueKept},
        BadField{"/fog/start", R"("near")", "fog.start", BadField::ValueKept},
        BadField{"/sky/zenith", "[0.1, 0.2]", "sky.zenith", BadField::ValueKept},
        BadField{"/floor/material", R"("marble")", "floor.material", BadField::ValueKept},
        BadField{"/materials/deck/roughness", "3", "materials.deck.roughness", BadField::ValueKept},
        BadField{"/walls/height", "-1", "walls.height", BadField::ValueKept},
        BadField{"/props/0/shape", R"("torus")", "props[0].shape", BadField::PropDropped},
        BadField{"/props/0/around/radius", "5", "props[0].position", BadField::PropDropped},
        BadField{"/props/0/size", "[1, -2, 1]", "props[0].size", BadField::PropDropped},
        BadField{"/props/0/colour", "[1, 1, 1]", "props[0].colour", BadField::PropDropped},
        BadField{"/props/0/around/count", "0", "props[0].around.count", BadField::PropDropped},
        BadField{"/props/1/material", R"("gold")", "props[1].material", BadField::PropDropped},
        BadField{"/props/1/size", "[4, 2, 4]", "props[1].position", BadField::PropDropped}),
    gb::test::PrintedName());

// A typo in a count cannot make a set of a hundred thousand pieces: the copies are bounded.
TEST(ArenaSet, TooManyCopiesOfAPropAreRefused) {
    nlohmann::json file = nlohmann::json::parse(kGoodSet);
    file["props"][0]["repeat"] = {{"count", 20}, {"offset", {0, 2, 0}}};
    file["props"][0]["around"]["count"] = 200;
    std::vector<std::string> faults;
    const ArenaSet set = readSet(file, faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("'props[0].around.count'"), std::string::npos) << faults[0];
    EXPECT_EQ(set.props.size(), kGoodProps - 4);
}

TEST(ArenaSet, AMissingOrBrokenFileIsOneMessageAndTheBuiltInSet) {
    std::vector<std::string> faults;
    const ArenaSet missing = ArenaSet::read(ContentReader::load("/nonexistent/arena9.json"), faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("arena9.json"), std::string::npos);
    EXPECT_TRUE(missing.props.empty());
    faults.clear();
    const ArenaSet broken = ArenaSet::read(ContentReader::parse("{\"playArea\": [", "arena9.json"), faults);
    ASSERT_FALSE(faults.empty());
    EXPECT_TRUE(broken.props.empty());
    EXPECT_EQ(broken.playArea.halfExtents, ArenaSet::builtIn().playArea.halfExtents);
}

// A prop turned on its side rests on the floor where its position says, and a lying pipe is not flat.
TEST(ArenaSet, ATurnedPropRestsOnItsLowestPoint) {
    ArenaProp pipe;
    pipe.size = {0.6f, 10.0f, 0.6f};
    pipe.rotation = {0, 0, 90};
    EXPECT_NEAR(pipe.centre().y, 0.3f, 1e-4);
    EXPECT_FALSE(pipe.isFlat());
    PlayArea area;
    area.halfExtents = {8, 8};
    pipe.position = {0, 0, 9};
    EXPECT_FALSE(pipe.reachesInto(area));
    // Lying along x at z = 9 it stays clear; turned to run along z it pokes into the deck.
    pipe.rotation = {90, 0, 0};
    EXPECT_TRUE(pipe.reachesInto(area));
}

// --- The shipped arenas ---

/// How far a spawn point keeps from any standing prop: a robot's reach round its pelvis.
constexpr float kRobotRadius = 1.0f;

/// Distance on the floor from `p` to the prop's footprint (its turned base, or its bounding box).
float distanceToFootprint(const ArenaProp& prop, glm::vec2 p) {
    const bool upright = prop.rotation.x == 0 && prop.rotation.z == 0;
    const glm::vec2 half = upright ? glm::vec2(prop.size.x, prop.size.z) * 0.5f
                                   : glm::vec2(prop.halfExtents().x, prop.halfExtents().z);
    const float a = upright ? prop.rotation.y * 3.14159265f / 180.0f : 0.0f;
    const glm::vec2 d = p - glm::vec2(prop.position.x, prop.position.z);
    const glm::vec2 local{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    const glm::vec2 outside = glm::max(glm::abs(local) - half, glm::vec2(0.0f));
    return glm::length(outside);
}

class ShippedArena : public ::testing::TestWithParam<int> {};

TEST_P(ShippedArena, ReadsCleanAndEverySpawnPointStandsOnItsFloorInsideItsWallsClearOfProps) {
    const int arena = GetParam();
    std::vector<std::string> faults;
    const ArenaSet set = ArenaSet::read(ContentReader::load(ArenaSet::fileOf(arena)), faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
    ASSERT_FALSE(set.props.empty());
    const PlayArea& area = set.playArea;
    std::vector<glm::vec3> points = area.spawnPoints();
    points.push_back(area.playerSpawn);
    points.push_back(area.bossPoint);
    // The levels already written for the arena place their robots on it too.
    gb::Log log(gb::LogLevel::Off);
    const gb::game::ArenaLevelData levels = gb::game::loadArenaLevels(gb::game::arenaLevelFile(arena), arena,
                                                                      gb::game::EnemyTables::fallback(), log);
    for (const auto& level : levels.levels) {
        points.insert(points.end(), level.spawnPoints.begin(), level.spawnPoints.end());
        if (level.bossPoint) points.push_back(*level.bossPoint);
    }
    for (const glm::vec3& p : points) {
        EXPECT_TRUE(area.contains(p, 1.0f)) << "arena " << arena << ": (" << p.x << ", " << p.z << ")";
        for (const ArenaProp& prop : set.props) {
            if (prop.isFlat()) continue;
            EXPECT_GE(distanceToFootprint(prop, {p.x, p.z}), kRobotRadius)
                << "arena " << arena << ": (" << p.x << ", " << p.z << ") by a " << prop.materialName;
        }
    }
    EXPECT_LE(area.extent(), PlayArea::kMaxReach);
}

INSTANTIATE_TEST_SUITE_P(Arenas, ShippedArena, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Arena" + std::to_string(info.param);
                         });

// The first arena's levels were tuned on its square deck: the set keeps its floor, walls and start.
TEST(ArenaSet, TheWorkshopKeepsTheSquareDeckItsLevelsWereTunedOn) {
    std::vector<std::string> faults;
    const ArenaSet set = ArenaSet::read(ContentReader::load(ArenaSet::fileOf(1)), faults);
    EXPECT_EQ(set.playArea.shape, PlayArea::Shape::Rectangle);
    EXPECT_EQ(set.playArea.halfExtents, glm::vec2(16, 16));
    EXPECT_EQ(set.playArea.centre, glm::vec2(0, 0));
    EXPECT_EQ(set.playArea.playerSpawn, glm::vec3(0, 0, -5));
    EXPECT_FLOAT_EQ(set.walls.thickness, 0.6f);
}

}  // namespace
