/*
 * Tests the arena level loader from two sides. The shipped files must load without errors and hold
 * enemies that can fight, while a small valid level is built in memory and spoiled to see what the
 * parser refuses. Both paths fill missing robot numbers from one shared set of enemy tables and
 * end in an ArenaLevelData, whose errors list collects the problems and whose find() gives null
 * for a level that was left out. The shipped-file tests therefore look at errors before they go
 * through the levels.
 */
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "game/combat/DamageTables.h"
#include "game/enemies/EnemyTables.h"
#include "game/flow/LevelTable.h"
#include "game/levels/ArenaLevelData.h"
#include "game/weapons/EnemyGun.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace {

using gb::game::ArenaLevelData;
using gb::game::EnemyArmament;
using gb::game::parseArenaLevels;
using nlohmann::json;

/// A valid level 3 of arena 1 with one fixed and one random robot; each case spoils one field.
json levelThree() {
    // This level has to parse without a single error, because the rejection cases expect exactly
    // one after spoiling it. The two spawn points cover both accepted lengths, and the first robot
    // leaves out its hands and drag so that they must come from the tables.
    return json::parse(R"({
        "level": 3, "maxEnemyCountOnLVL": 2,
        "spawnPoints": [[-4, 8], [4, 8, 0.5]],
        "enemies": [
            {"model": 2, "hp": 45, "coinsWin": 20},
            {"isRandom": true, "maxBodyPartCount": 4, "armament": "club", "maxDubinaCount": 3}
        ]})");
}

/// The shipped enemy tables, which fill a robot's unset numbers.
const gb::game::EnemyTables& shippedEnemies() {
    // Loaded on the first call and then shared by reference, so the tests parse against the same
    // tables without reading the file again.
    static const auto tables =
        gb::test::loadContent<gb::game::EnemyTables>(gb::contentDir() / "robots" / "enemies.json");
    return tables;
}

// Wraps one level as the whole of an arena 1 file. The arena inside the JSON agrees with the one
// passed in, so an error can only come from the level itself; the file name is there to be found
// in messages.
ArenaLevelData parseWith(const json& level) {
    // json::array keeps the list an array: nlohmann may read a bare brace list as an object or as
    // a copy of its only element.
    json file = {{"arena", 1}, {"levels", json::array({level})}};
    return parseArenaLevels(file, "arena1.json", 1, shippedEnemies());
}

TEST(LevelData, TheShippedArenasLoadWithoutAnError) {
    gb::Log log(gb::LogLevel::Off);
    const ArenaLevelData one =
        gb::game::loadArenaLevels(gb::game::arenaLevelFile(1), 1, shippedEnemies(), log);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(one.errors.empty()) << one.errors.front();
    ASSERT_EQ(one.levels.size(), 9u);
    for (int level = 1; level <= 9; ++level) {
        // find() takes the level number, not a position. The assert stops the test before a null
        // level is used, and the later loops rely on levels 1 to 9 having been found here.
        const auto* l = one.find(level);
        ASSERT_NE(l, nullptr) << "level " << level;
        EXPECT_FALSE(l->enemies.empty()) << "level " << level;
        for (const auto& e : l->enemies) {
            EXPECT_GE(e.hp, 1);
            if (!e.isRandom) {
                EXPECT_GE(e.handsNum, 1);
            }
        }
    }
    for (int level = 1; level <= 4; ++level)
        for (const auto& e : one.find(level)->enemies)
            EXPECT_FALSE(e.isRandom) << "the first levels are fixed";
    // One random robot anywhere in levels 5 to 8 is enough; a single level among them may still be
    // all fixed.
    bool randomLater = false;
    for (int level = 5; level <= 8; ++level)
        for (const auto& e : one.find(level)->enemies) randomLater = randomLater || e.isRandom;
    EXPECT_TRUE(randomLater);
    const auto* nine = one.find(9);
    ASSERT_TRUE(nine->bossPoint.has_value());
    EXPECT_TRUE(
        std::any_of(nine->enemies.begin(), nine->enemies.end(), [](const auto& e) { return e.isBoss; }));
    for (int arena = 2; arena <= 5; ++arena) {
        const ArenaLevelData data =
            gb::game::loadArenaLevels(gb::game::arenaLevelFile(arena), arena, shippedEnemies(), log);
        EXPECT_TRUE(data.errors.empty()) << "arena " << arena << ": " << data.errors.front();
        const int first = gb::game::levels::firstLevelOf(arena);
        // An arena ends one level before the next begins, and arena 5 ends with the last level of
        // the game. If arena 2 starts at 10 and arena 3 at 26, last is 25 and the file must hold
        // 25 - 10 + 1 = 16 levels.
        const int last =
            arena < 5 ? gb::game::levels::firstLevelOf(arena + 1) - 1 : gb::game::levels::kLevelCount;
        EXPECT_EQ(data.levels.size(), static_cast<std::size_t>(last - first + 1)) << "arena " << arena;
    }
}

// A gun robot stands off and shoots, so it hurts the player only through its bullets: every gun it can
// carry (a fixed weapon number, or any the random draw can give) must fire a bullet whose tag the damage
// table prices above zero.
TEST(LevelData, EveryShippedEnemyCanHurtThePlayer) {
    gb::Log log(gb::LogLevel::Off);
    const auto damage =
        gb::test::loadContent<gb::game::DamageTables>(gb::contentDir() / "robots" / "damage.json");
    // Counted so that the test can't pass by finding no gun robot at all, in which case the bullet
    // checks would never run.
    int gunRobots = 0;
    for (int arena = 1; arena <= 5; ++arena) {
        const ArenaLevelData data =
            gb::game::loadArenaLevels(gb::game::arenaLevelFile(arena), arena, shippedEnemies(), log);
        for (const auto& level : data.levels)
            for (const auto& e : level.enemies) {
                if (e.armament != EnemyArmament::Gun) {
                    // Weapon numbers from 8 up are treated as guns here, so a robot with another
                    // armament must stay below that.
                    EXPECT_LT(e.weaponsNum, 8)
                        << "level " << level.level << ": a gun on a robot armed otherwise";
                    continue;
                }
                ++gunRobots;
                const int first = e.isRandom ? 8 : e.weaponsNum;
                // maxWeaponCount is an exclusive limit: 11 means weapons 8, 9 and 10 can be drawn.
                // With a limit of 8 or less, max() still leaves weapon 8 to be checked.
                const int last = e.isRandom ? std::max(8, e.maxWeaponCount - 1) : e.weaponsNum;
                for (int w = first; w <= last; ++w) {
                    const auto bullet = gb::game::EnemyGun::bulletIndex(w);
                    // Must stop the test on failure, since the optional is dereferenced next.
                    ASSERT_TRUE(bullet.has_value())
                        << "level " << level.level << ": weapon " << w << " is no gun";
                    EXPECT_GT(damage.enemyBullets.at(static_cast<std::size_t>(*bullet)), 0.0f)
                        << "level " << level.level << ": weapon " << w;
                }
            }
    }
    EXPECT_GE(gunRobots, 1) << "level 8 of arena 1 has a gun robot";
}

TEST(LevelData, AFixedRobotFillsUnsetNumbersFromItsModelsRow) {
    const ArenaLevelData data = parseWith(levelThree());
    ASSERT_TRUE(data.errors.empty()) << data.errors.front();
    const auto& l = *data.find(3);
    EXPECT_EQ(l.maxWrecks, 2);
    // Two numbers are x and z with the height set to 0; three numbers are x, y and z.
    EXPECT_EQ(l.spawnPoints[0], glm::vec3(-4, 0, 8));
    EXPECT_EQ(l.spawnPoints[1], glm::vec3(4, 8, 0.5f));
    const auto& fixed = l.enemies[0];
    EXPECT_EQ(fixed.bodyNum, 2);
    EXPECT_EQ(fixed.handsNum, 2);
    // The level's own 45 wins over the model's row; only numbers left unset are filled in.
    EXPECT_EQ(fixed.hp, 45);
    // Compared with the loaded table and not with a literal, so retuning the row doesn't break the
    // test.
    EXPECT_FLOAT_EQ(fixed.maxDragValue, shippedEnemies().bodyRows[2].maxDragValue) << "model 2's row";
    const auto& random = l.enemies[1];
    EXPECT_TRUE(random.isRandom);
    EXPECT_EQ(random.armament, EnemyArmament::Club);
    EXPECT_EQ(random.maxBodyPartCount, 4);
    EXPECT_EQ(random.maxClubCount, 3);
}

TEST(LevelData, BadValuesAreRejectedWithTheLevelAndField) {
    struct Case {
        const char* pointer;  // JSON pointer of the spoilt value
        json value;
        const char* field;  // must appear in the message
    };
    // Robot 0 is the fixed one and robot 1 the random one. The zeros for handsNum and hp show that
    // a written 0 is an error and isn't taken as unset and filled from the table.
    const Case cases[] = {
        {"/enemies/0/handsNum", 0, "enemies[0].handsNum"},
        {"/enemies/0/hp", 0, "enemies[0].hp"},
        {"/enemies/0/hp", -30, "enemies[0].hp"},
        {"/enemies/0/model", 25, "enemies[0].model"},
        {"/enemies/0/bodyNum", -1, "enemies[0].bodyNum"},
        {"/enemies/0/weaponsNum", 3, "enemies[0].weaponsNum"},
        {"/enemies/0/coinsWin", 2.5, "enemies[0].coinsWin"},
        {"/enemies/0/armament", "sword", "enemies[0].armament"},
        {"/enemies/0/hadNum", 1, "enemies[0].hadNum"},
        {"/enemies/1/maxBodyPartCount", 26, "enemies[1].maxBodyPartCount"},
        {"/enemies/1/maxDubinaCount", 9, "enemies[1].maxDubinaCount"},
        {"/enemies/1/maxWeaponCount", 7, "enemies[1].maxWeaponCount"},
        {"/enemies/1/handsNum", 3, "enemies[1].handsNum"},
        {"/enemies/1/isBoss", true, "enemies[1].isBoss"},
        // A random robot's draw would replace these without a word.
        {"/enemies/1/hp", 500, "enemies[1].hp"},
        {"/enemies/1/coinsWin", 300, "enemies[1].coinsWin"},
        {"/enemies/1/maxDragValue", 20, "enemies[1].maxDragValue"},
        {"/enemies/1/distanceToPunch", 3, "enemies[1].distanceToPunch"},
        {"/spawnPoints/1", json::array({20, 3}), "spawnPoints[1]"},
        {"/spawnPoints", json::array(), "spawnPoints"},
        {"/maxEnemyCountOnLVL", -1, "maxEnemyCountOnLVL"},
    };
    for (const Case& c : cases) {
        json level = levelThree();
        // Indexing by JSON pointer creates a missing key, so a case can also add a field that the
        // valid level lacks, such as hp on the random robot.
        level[json::json_pointer(c.pointer)] = c.value;
        const ArenaLevelData data = parseWith(level);
        // Exactly one error: a spoilt field must not set off further complaints, and errors[0] is
        // read below.
        ASSERT_EQ(data.errors.size(), 1u) << c.pointer;
        EXPECT_NE(data.errors[0].find("arena1.json"), std::string::npos) << data.errors[0];
        EXPECT_NE(data.errors[0].find("level 3"), std::string::npos) << data.errors[0];
        EXPECT_NE(data.errors[0].find(c.field), std::string::npos) << data.errors[0];
        // The whole level goes, not just the robot or point at fault.
        EXPECT_EQ(data.find(3), nullptr) << "a wrong level is left out: " << c.pointer;
    }
}

TEST(LevelData, AWrongLevelLeavesTheOthersAndAWrongFileLeavesNone) {
    json bad = levelThree();
    bad["enemies"][0]["handsNum"] = 0;
    json good = levelThree();
    good["level"] = 4;
    json outside = levelThree();
    outside["level"] = 10;  // arena 2's
    json twice = levelThree();
    twice["level"] = 4;
    // Of these four, only one level 4 survives. Errors come in list order: the bad hands, then the
    // level outside arena 1, then the repeated 4.
    const json file = {{"arena", 1}, {"levels", json::array({bad, good, outside, twice})}};
    const ArenaLevelData data = parseArenaLevels(file, "arena1.json", 1, shippedEnemies());
    EXPECT_NE(data.find(4), nullptr);
    EXPECT_EQ(data.levels.size(), 1u);
    ASSERT_EQ(data.errors.size(), 3u);
    // The position in the list counts from zero, so the third entry is levels[2].
    EXPECT_NE(data.errors[1].find("levels[2].level"), std::string::npos) << data.errors[1];
    EXPECT_NE(data.errors[2].find("given twice"), std::string::npos) << data.errors[2];

    // The file names arena 2 but is read as arena 1, which gives one error even with no levels in
    // it.
    EXPECT_EQ(parseArenaLevels({{"arena", 2}, {"levels", json::array()}}, "arena1.json", 1, shippedEnemies())
                  .errors.size(),
              1u);
    gb::test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader reads it.
    std::ofstream(dir.path() / "arena1.json") << "{ not json";
    gb::Log log(gb::LogLevel::Off);
    // Capture has to see the message although the log level is Off.
    log.startCapture();
    const ArenaLevelData broken =
        gb::game::loadArenaLevels(dir.path() / "arena1.json", 1, shippedEnemies(), log);
    EXPECT_TRUE(broken.levels.empty());
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_NE(broken.errors[0].find("arena1.json"), std::string::npos) << broken.errors[0];
    EXPECT_TRUE(log.contains(broken.errors[0])) << "logged, not thrown";
    EXPECT_EQ(gb::game::loadArenaLevels(dir.path() / "missing.json", 1, shippedEnemies(), log).errors.size(),
              1u);
}

}  // namespace
