// The enemy tables: the shipped file loads clean, a broken one names its field, and spawners fall back.

#include "engine/core/ContentFile.h"
#include "game/enemies/EnemyTables.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace gb::test {
namespace {

using game::EnemyTables;

// The path is worked out at each call, so it follows whatever content directory is set at that
// moment.
std::filesystem::path shippedFile() {
    return contentDir() / "robots" / "enemies.json";
}

// Faults are reported one by one as separate failures, so a single run lists everything wrong with
// the file.
TEST(EnemyTablesTest, TheShippedFileLoadsWithoutAFault) {
    std::vector<std::string> faults;
    EXPECT_TRUE(EnemyTables::load(shippedFile(), faults).has_value());
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// Each case alters one value of the shipped file, so exactly one fault is expected; a second would
// mean that one mistake sets off follow-up messages.
TEST(EnemyTablesTest, BadValuesAreRejectedNamingTheFileAndTheField) {
    struct Case {
        const char* pointer;  // the value replaced; a null value removes it
        nlohmann::json value;
        const char* message;
    };
    // Indices in the pointers count from 0. Removing /bodyModels/24 takes the last of 25 models,
    // and /clubs/2 is the third club, whose number should be 3, so 4 breaks the order.
    const Case cases[] = {
        {"/bodyModels/3/hp", 0, "enemies.json: field 'bodyModels[3].hp': 0 is outside 1 … 1000000"},
        {"/bodyModels/24", nullptr, "enemies.json: field 'bodyModels': must list 25 body models"},
        {"/bodyModels/9/maxDragValue", "heavy",
         "field 'bodyModels[9].maxDragValue': must be a number, not \"heavy\""},
        {"/bodyModels/0/coins", 5, "field 'bodyModels[0].coins': unknown field"},
        {"/clubs/2/weaponsNum", 4,
         "field 'clubs[2].weaponsNum': weapons must be listed in order 1 … 7, not 4"},
        {"/clubs/0/distanceToPunch", nullptr, "field 'clubs[0].distanceToPunch': is missing"},
        {"/guns/6/punchMaxSpeedAnimator", 0, "field 'guns[6].punchMaxSpeedAnimator': 0 is outside 0.05 … 10"},
        {"/guns", nlohmann::json::object(), "field 'guns': must list 7 guns, not {}"},
    };
    TempDir dir;
    const auto file = dir.path() / "enemies.json";
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is read back. Opening it again replaces the previous case's content.
        std::ofstream(file) << withChange(shippedFile(), c.pointer, c.value).dump(1);
        const std::vector<std::string> faults = contentFaults<EnemyTables>(file);
        // This must stop the test on a mismatch, because the next line reads the first fault.
        ASSERT_EQ(faults.size(), 1u) << c.pointer << ": " << ::testing::PrintToString(faults);
        EXPECT_NE(faults[0].find(c.message), std::string::npos) << faults[0];
    }
}

TEST(EnemyTablesTest, ABrokenFileIsLoggedAndEveryModelAndWeaponHasARow) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "robots");
    std::ofstream(dir.path() / "robots" / "enemies.json")
        << withChange(shippedFile(), "/guns/3/distanceToPunch", "far").dump();
    const std::filesystem::path shipped = contentDir();
    // The directory has to be switched before the shared tables are first asked for, and after the
    // shipped file was read for the altered copy. It is set back before the checks, so a failing
    // check cannot leave it changed for later tests.
    setContentDir(dir.path());
    GameHarness h;
    const EnemyTables& tables = EnemyTables::shared(h.engine);
    setContentDir(shipped);
    EXPECT_TRUE(h.engine.log().contains(
        "enemies.json: field 'guns[3].distanceToPunch': must be a number, not \"far\""));
    for (int m = 0; m < EnemyTables::kBodyModels; ++m) EXPECT_GE(tables.bodyCountRow(m).value().hp, 1) << m;
    // Clubs are numbered 1 to 7 and guns 8 to 14. A missing row turns into 0 and fails the
    // comparison.
    for (int c = 1; c <= 7; ++c) EXPECT_GT(tables.clubReach(c).value_or(0), 0) << c;
    for (int g = 8; g <= 14; ++g) EXPECT_GT(tables.gunRow(g).value_or(std::pair{0.0f, 0.0f}).second, 0) << g;
}

}  // namespace
}  // namespace gb::test
