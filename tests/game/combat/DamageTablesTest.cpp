// The damage tables: the shipped file loads clean, a broken one names its field, and the fight falls back.

#include "engine/core/ContentFile.h"
#include "game/combat/DamageTables.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace gb::test {
namespace {

using game::DamageTables;

std::filesystem::path shippedFile() {
    return contentDir() / "robots" / "damage.json";
}

TEST(DamageTablesTest, TheShippedFileLoadsWithoutAFault) {
    std::vector<std::string> faults;
    EXPECT_TRUE(DamageTables::load(shippedFile(), faults).has_value());
    // Each fault becomes a failure of its own, so the messages are printed, and a load that
    // returns tables but still reports a fault fails as well.
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(DamageTablesTest, BadValuesAreRejectedNamingTheFileAndTheField) {
    struct Case {
        const char* pointer;  // the value replaced; a null value removes it
        nlohmann::json value;
        const char* message;
    };
    // The pointers count list entries from 0, as the messages do: "/PlayerHand/3" is the fourth
    // entry and is reported as PlayerHand[3]. Removing an entry shortens the list, so that fault
    // names the whole family instead of an index.
    const Case cases[] = {
        {"/againstEnemies/families/PlayerHand/3", "hard",
         "damage.json: field 'againstEnemies.families.PlayerHand[3]': must be a number, not \"hard\""},
        {"/againstEnemies/families/Dubina/6", nullptr,
         "field 'againstEnemies.families.Dubina': must list the damage of Dubina1 … Dubina7"},
        {"/againstEnemies/families/ShoulderWeaponBullet/4", 1e6,
         "field 'againstEnemies.families.ShoulderWeaponBullet[4]': 1000000.0 is outside 0 … 100000"},
        {"/againstPlayer/tags/AxeEnemy", -5, "field 'againstPlayer.tags.AxeEnemy': -5 is outside"},
        {"/againstPlayer/tags/DrobBullet", nullptr, "field 'againstPlayer.tags.DrobBullet': is missing"},
        {"/againstPlayer/families/EnemyBulet", nlohmann::json::array({1, 2}),
         "field 'againstPlayer.families.EnemyBulet': unknown field"},
        {"/againstPlayer/families/EnemyHand", 2,
         "field 'againstPlayer.families.EnemyHand': must list the damage"},
        {"/againstPlayer", nullptr, "damage.json: field 'againstPlayer': is missing"},
    };
    TempDir dir;
    const auto file = dir.path() / "damage.json";
    for (const Case& c : cases) {
        // Every case changes a fresh copy of the shipped file, so changes don't add up. The
        // unnamed stream is destroyed at the end of this statement, which flushes and closes the
        // file before it is read back.
        std::ofstream(file) << withChange(shippedFile(), c.pointer, c.value).dump(1);
        const std::vector<std::string> faults = contentFaults<DamageTables>(file);
        // One bad value must give exactly one fault, with no follow-up errors; the assertion also
        // protects the access to faults[0].
        ASSERT_EQ(faults.size(), 1u) << c.pointer << ": " << ::testing::PrintToString(faults);
        EXPECT_NE(faults[0].find(c.message), std::string::npos) << faults[0];
    }
}

TEST(DamageTablesTest, ABrokenFileIsLoggedAndEveryTagStillDealsDamage) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "robots");
    std::ofstream(dir.path() / "robots" / "damage.json")
        << withChange(shippedFile(), "/againstEnemies/families/Dubina/2", "x").dump();
    // The content directory is shared by the whole process, so the old one is kept and put back
    // once the tables are read; otherwise later tests would look in the temporary directory.
    const std::filesystem::path shipped = contentDir();
    setContentDir(dir.path());
    GameHarness h;
    // The tables must be fetched while the content directory still points at the broken copy,
    // because this is what puts the fault in the log.
    const DamageTables& tables = DamageTables::shared(h.engine);
    setContentDir(shipped);
    EXPECT_TRUE(h.engine.log().contains(
        "damage.json: field 'againstEnemies.families.Dubina[2]': must be a number, not \"x\""));
    // Dubina3 is entry 2 of its family, the very value that was broken. A tag without damage
    // becomes 0 through value_or and fails like a real zero.
    for (const char* tag :
         {"PlayerHand1", "PlayerHand12", "Dubina3", "WeaponBullet7", "ShoulderWeaponBullet5"})
        EXPECT_GT(game::EnemyHealth::damagePerWeight(tables, tag, 100).value_or(0), 0) << tag;
    for (const char* tag :
         {"EnemyHand", "EnemyHand24", "EnemyDubina1", "EnemyBullet7", "DrobBullet", "AxeEnemy"})
        EXPECT_GT(game::PlayerHealth::damagePerWeight(tables, tag, 100).value_or(0), 0) << tag;
}

}  // namespace
}  // namespace gb::test
