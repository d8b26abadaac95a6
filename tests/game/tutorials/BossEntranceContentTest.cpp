/*
 * Checks boss entrances as data, first the scripts themselves and then the levels that pick one by
 * name. The script tests read the shipped file as it is, then with a small patch merged into its
 * door entry. The level tests build a one-level arena in memory and parse it against the shipped
 * enemy table. Bad input is expected to come back as messages in the result, so the tests look at
 * those lists and not for exceptions.
 */
#include "engine/core/ContentFile.h"
#include "game/enemies/EnemyTables.h"
#include "game/levels/ArenaLevelData.h"
#include "game/tutorials/BossEntrance.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using nlohmann::json;

TEST(BossEntranceContent, TheShippedFileReadsWithoutAFault) {
    const auto c =
        gb::game::readBossEntrances(gb::ContentReader::load(gb::contentDir() / "bosses" / "bosses.json"));
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(c.faults.empty()) << c.faults.front();
    EXPECT_EQ(c.door.stepSounds.size(), 1u);
    EXPECT_EQ(c.gate.stepSounds.size(), 2u) << "the gate's heavy walk alternates two steps";
    // A closeAt of zero or more is a time in the entrance, while a negative one means that it does
    // not close.
    EXPECT_GE(c.gate.closeAt, 0.0f);
    EXPECT_LT(c.door.closeAt, 0.0f) << "the door stays open";
}

struct ScriptFault {
    const char* name;
    const char* patch;  // merged into the shipped door
    const char* field;  // what the message names
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of raw
// bytes.
void PrintTo(const ScriptFault& c, std::ostream* os) {
    *os << c.name;
}

class BossEntranceFault : public ::testing::TestWithParam<ScriptFault> {};

// A spoilt entrance is named by file and field, and the entrance keeps its built-in timetable.
TEST_P(BossEntranceFault, IsNamedAndTheBuiltInTimetableStays) {
    const ScriptFault c = GetParam();
    std::ifstream in(gb::contentDir() / "bosses" / "bosses.json");
    json file = json::parse(in);
    // A merge patch replaces the members it names, swaps arrays whole and removes a member set to
    // null. So {"distance": null} takes only the distance out of the camera and leaves its other
    // fields.
    file["entrances"]["door"].merge_patch(json::parse(c.patch));
    // The JSON comes from memory, so the file name is passed along for the messages to quote.
    const auto read = gb::game::readBossEntrances(gb::ContentReader::of(file, "bosses.json"));
    ASSERT_FALSE(read.faults.empty());
    EXPECT_NE(read.faults.front().find("bosses.json"), std::string::npos) << read.faults.front();
    EXPECT_NE(read.faults.front().find(c.field), std::string::npos) << read.faults.front();
    const gb::game::BossEntranceScript builtIn;
    // In the first case the patch asks for 8 seconds, and the result must still carry the default
    // script's length.
    EXPECT_FLOAT_EQ(read.door.seconds, builtIn.seconds);
}

// A fault in a list is pinned to the entry that breaks the rule: in [2, 1] the 1 comes too early,
// so the message names steps[1]. An unknown key such as idelAt is a fault too and is not silently
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Faults, BossEntranceFault,
    ::testing::Values(
        ScriptFault{"longer than the robots wait", R"({"seconds": 8})", "entrances.door.seconds"},
        ScriptFault{"a step after the end", R"({"steps": [1, 9]})", "steps[1]"},
        ScriptFault{"steps out of order", R"({"steps": [2, 1]})", "steps[1]"},
        ScriptFault{"a walk that ends before it starts", R"({"walkFrom": 3, "walkTo": 2})", "walkTo"},
        ScriptFault{"a misspelt field", R"({"idelAt": 3})", "idelAt"},
        ScriptFault{"a camera without its distance", R"({"camera": {"distance": null}})", "camera.distance"}),
    [](const ::testing::TestParamInfo<ScriptFault>& info) { return gb::test::testName(info.param.name); });

// Loaded on the first call and then shared by the cases, which only read it. The static keeps the
// returned reference valid.
const gb::game::EnemyTables& shippedEnemies() {
    static const auto tables =
        gb::test::loadContent<gb::game::EnemyTables>(gb::contentDir() / "robots" / "enemies.json");
    return tables;
}

// The robot under test comes first and a plain model 2 second, which is why the messages name
// enemies[0] and the test compares front() with back().
gb::game::ArenaLevelData levelWithBoss(int level, const json& boss) {
    // Braced pairs that start with a string become JSON objects. The explicit json::array calls
    // keep the lists as arrays, even those with a single element.
    json l = {{"level", level},
              {"bossPoint", {0, 11}},
              {"spawnPoints", json::array({{4, 8}})},
              {"enemies", json::array({boss, {{"model", 2}}})}};
    json file = {{"arena", 1}, {"levels", json::array({l})}};
    return gb::game::parseArenaLevels(file, "arena1.json", 1, shippedEnemies());
}

struct EntranceCase {
    const char* name;
    int level;
    const char* boss;
    const char* entrance;  // read, or empty for a rejected level
    const char* fault;     // a field the message names
};

void PrintTo(const EntranceCase& c, std::ostream* os) {
    *os << c.name;
}

class BossEntranceLevelData : public ::testing::TestWithParam<EntranceCase> {};

TEST_P(BossEntranceLevelData, TheEntranceIsLevelDataWithTheArenaDefault) {
    const EntranceCase c = GetParam();
    const auto data = levelWithBoss(c.level, json::parse(c.boss));
    // An empty entrance name marks a case whose level must be refused, and only then is the fault
    // field used.
    if (*c.entrance) {
        ASSERT_TRUE(data.errors.empty()) << data.errors.front();
        ASSERT_NE(data.find(c.level), nullptr);
        EXPECT_EQ(data.find(c.level)->enemies.front().entrance, c.entrance);
        EXPECT_TRUE(data.find(c.level)->enemies.back().entrance.empty()) << "an ordinary robot has none";
    } else {
        ASSERT_FALSE(data.errors.empty());
        EXPECT_NE(data.errors.front().find(c.fault), std::string::npos) << data.errors.front();
        EXPECT_NE(data.errors.front().find("level " + std::to_string(c.level)), std::string::npos);
    }
}

// The first two cases name no entrance, so the level decides: 5 gives the door and 9 the gate. The
// third shows that a name in the data wins over that default. An entrance or a boss name without
// isBoss is refused, and so is the 29-character name.
INSTANTIATE_TEST_SUITE_P(
    Levels, BossEntranceLevelData,
    ::testing::Values(
        EntranceCase{"mid-arena boss takes the door", 5, R"({"isBoss": true})", "door", ""},
        EntranceCase{"the arena's last boss takes the gate", 9, R"({"isBoss": true})", "gate", ""},
        EntranceCase{"a level may choose", 9, R"({"isBoss": true, "entrance": "door"})", "door", ""},
        EntranceCase{"an unknown entrance", 5, R"({"isBoss": true, "entrance": "window"})", "",
                     "enemies[0].entrance"},
        EntranceCase{"an entrance on an ordinary robot", 5, R"({"entrance": "door"})", "",
                     "enemies[0].entrance"},
        EntranceCase{"a name on an ordinary robot", 5, R"({"bossName": "Rusty"})", "", "enemies[0].bossName"},
        EntranceCase{"a name too long for the bar", 5,
                     R"({"isBoss": true, "bossName": "The Unstoppable Steel Grinder"})", "",
                     "enemies[0].bossName"}),
    [](const ::testing::TestParamInfo<EntranceCase>& info) { return gb::test::testName(info.param.name); });

}  // namespace
