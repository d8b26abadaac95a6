// The stat tables: a broken file names the field, the game falls back, and the fight reads the tables it is
// given.

#include "engine/core/ContentFile.h"
#include "engine/core/Scene.h"
#include "game/combat/PlayerHealth.h"
#include "game/control/RobotDrive.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/StatTables.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <fstream>

namespace gb::test {
namespace {

using game::StatTables;

// Each call parses the shipped file anew, so a test can spoil its copy and leave the next case
// untouched. It reads through contentDir(), so it has to run before a test points that directory
// elsewhere.
nlohmann::json shippedJson() {
    std::ifstream in(contentDir() / "robots" / "stats.json");
    return nlohmann::json::parse(in);
}

TEST(StatTablesTest, BadCellsAreRejectedNamingTheFileAndTheField) {
    struct Case {
        const char* pointer;  // the value replaced, as a JSON pointer; a null value removes it
        nlohmann::json value;
        const char* message;
    };
    // Pointer indices count from 0 while the messages count levels from 1. In the head case, index
    // 3 is level 4: its 13 is compared with index 2, level 3's 14, and is refused for dropping. In
    // the gun case, index 1 must hold model 8, since the list starts at 7, so 9 breaks the order.
    const Case cases[] = {
        {"/legs/3/runSpeed/2", "fast", "stats.json: field 'legs[3].runSpeed[2]': must be a whole number"},
        {"/hands/0/punchSpeed/4", "quick", "field 'hands[0].punchSpeed[4]': must be a number"},
        {"/head/2/health/3", 13, "field 'head[2].health[3]': 13 is below level 3's 14"},
        {"/batteries/1/capacity", nlohmann::json::array({120, 180, 216, 258}),
         "field 'batteries[1].capacity': must list the values at levels 1 … 5"},
        {"/guns/1/model", 9, "field 'guns[1].model': guns must be listed in order 7 … 13"},
        {"/shoulderWeapons/0/recharge/0", 0, "field 'shoulderWeapons[0].recharge[0]': 0 is outside"},
        {"/shield/activeTime", nullptr, "field 'shield.activeTime': is missing"},
        {"/body/11", nullptr, "field 'body': must list 12 models"},
    };
    TempDir dir;
    const auto file = dir.path() / "stats.json";
    for (const Case& c : cases) {
        nlohmann::json j = shippedJson();
        const nlohmann::json::json_pointer at(c.pointer);
        // Removal goes through the parent because an array erases by number and an object by key.
        // For "/body/11" the last token "11" becomes index 11, which leaves 11 of the 12 models.
        if (c.value.is_null()) {
            const auto key = at.back();
            nlohmann::json& parent = j[at.parent_pointer()];
            if (parent.is_array())
                parent.erase(static_cast<std::size_t>(std::stoul(key)));
            else
                parent.erase(key);
        } else {
            j[at] = c.value;
        }
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // contentFaults reads it, and opening it again truncates the previous case's file.
        std::ofstream(file) << j.dump(1);
        // One spoilt value must give exactly one fault, with no follow-on messages. The assertion
        // also guards the faults[0] below.
        const std::vector<std::string> faults = contentFaults<StatTables>(file);
        ASSERT_EQ(faults.size(), 1u) << c.pointer;
        EXPECT_NE(faults[0].find(c.message), std::string::npos) << faults[0];
    }
}

TEST(StatTablesTest, ABrokenFileIsLoggedAndEveryModelGetsFlatStats) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "robots");
    nlohmann::json j = shippedJson();
    j["legs"][3]["runSpeed"][2] = "fast";
    std::ofstream(dir.path() / "robots" / "stats.json") << j.dump();
    // The shipped path is kept so that it can be put back. The tables have to be asked for between
    // the two setContentDir calls, or they would come from the intact file.
    const std::filesystem::path shipped = contentDir();
    setContentDir(dir.path());
    GameHarness h;
    const StatTables& tables = StatTables::shared(h.engine);
    setContentDir(shipped);
    EXPECT_TRUE(h.engine.log().contains(
        "stats.json: field 'legs[3].runSpeed[2]': must be a whole number, not \"fast\""));
    // Every cell the fight looks up is still there, so no stat is left at a scene placeholder.
    for (int m = 0; m < StatTables::kPartModels; ++m)
        for (int level = 0; level <= 5; ++level) {
            // Levels run from 0 to 5 here, one more than the five the file lists. The result is
            // only tested for truth, so the flat numbers may change without touching this test.
            EXPECT_TRUE(game::RobotDrive::runSpeed(tables, m, level)) << m;
            EXPECT_TRUE(game::RobotDrive::punchSpeed(tables, m, level)) << m;
        }
    for (int b = 0; b < StatTables::kBatteries; ++b)
        EXPECT_TRUE(game::PlayerHealth::batteryCapacity(tables, b, 5));
    for (int g = 7; g <= 13; ++g) EXPECT_TRUE(game::RobotDrive::shootSpeed(tables, g, 5));
}

TEST(StatTablesTest, TheFightReadsTheTablesItsEngineWasGiven) {
    StatTables tables = loadContent<StatTables>(contentDir() / "robots" / "stats.json");
    // The five entries are levels 1 to 5, so energy level 4 reads index 3, which is 44. In the
    // same way legs level 3 reads index 2 of runSpeed[4], which is 321.
    tables.batteryCapacity[2] = {11, 22, 33, 44, 55};
    tables.runSpeed[4][2] = 321;
    GameHarness h;
    // The changed tables are handed over before the scene loads, so they are in place when the
    // components are created.
    StatTables::use(h.engine, tables);
    h.store->setInt(keys::kActiveBattery, 2);
    // The numbered keys count from 1 and the active index from 0: battery 2 keeps its level under
    // number 3, and legs 4 under number 5.
    h.store->setInt(keys::numbered(keys::kBatteryEnergyType, 3), 4);
    h.store->setInt(keys::kActiveLegs, 4);
    h.store->setInt(keys::numbered(keys::kLegsSpeedType, 5), 3);
    game::PlayerHealth* hp = nullptr;
    game::RobotDrive* move = nullptr;
    // Both pointers stay null until this builder runs as part of loading scene 30, so they are
    // read only after that.
    h.engine.registerScene(30, "stats", [&](Scene& s) {
        GameObject& robot = s.createObject("Robot");
        hp = &robot.addComponent<game::PlayerHealth>();
        move = &robot.addComponent<game::RobotDrive>();
    });
    h.engine.loadScene(30);
    h.frame();
    EXPECT_EQ(hp->maxEnergy, 44.0f);
    EXPECT_EQ(move->maxMoveSpeed, 321);
}

}  // namespace
}  // namespace gb::test
