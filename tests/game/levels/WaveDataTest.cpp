/*
 * Checks how parseArenaLevels reads the waves of an arena level and what it refuses. A valid level
 * with two waves serves both the reading test, which also covers the defaults and a level without
 * waves, and the fault suite, which spoils one value per case. A refused level has to yield one
 * message with file, level and field, and must not be found afterwards. A missing wave list has
 * its own test, since a case can only write a value and not remove one.
 */
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemyTables.h"
#include "game/levels/ArenaLevelData.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using gb::game::ArenaLevelData;
using nlohmann::json;

/// A valid level 6 of arena 1 with one robot and two waves; each case spoils one value.
json waveLevel() {
    // Two spawn points are what limits a wave to two robots here, and there is no boss point; two
    // of the fault cases rely on that. The timings 25 and 5 differ from the defaults 60 and 6, so
    // a value that was not read would show.
    return json::parse(R"({
        "level": 6,
        "spawnPoints": [[-4, 8], [4, 8]],
        "enemies": [{"model": 1}],
        "waves": {
            "timeToNewWave": 25, "warningSeconds": 5,
            "list": [
                [{"model": 2, "hp": 20}],
                [{"isRandom": true, "maxBodyPartCount": 3}, {"model": 1, "armament": "club", "weaponsNum": 2}]
            ]
        }})");
}

const gb::game::EnemyTables& shippedEnemies() {
    // Loaded by the first call and kept for the rest of the run, as each parse needs the tables.
    static const auto tables =
        gb::test::loadContent<gb::game::EnemyTables>(gb::contentDir() / "robots" / "enemies.json");
    return tables;
}

ArenaLevelData parseWith(const json& level) {
    // Each inner pair starting with a string makes nlohmann build an object, while json::array
    // keeps the one level a list.
    const json file = {{"arena", 1}, {"levels", json::array({level})}};
    return gb::game::parseArenaLevels(file, "arena1.json", 1, shippedEnemies());
}

TEST(WaveData, AWaveLevelReadsItsTimingAndItsWavesRobotsAllAsWaveRobots) {
    const ArenaLevelData data = parseWith(waveLevel());
    ASSERT_TRUE(data.errors.empty()) << data.errors.front();
    const auto& waves = data.find(6)->waves;
    EXPECT_TRUE(waves.present());
    EXPECT_FLOAT_EQ(waves.timeToNewWave, 25);
    EXPECT_EQ(waves.warningSeconds, 5);
    ASSERT_EQ(waves.waves.size(), 2u);
    EXPECT_EQ(waves.waves[1].size(), 2u);
    // Only the waves' robots count, 1 + 2 = 3; the robot that is there at the start is not
    // included.
    EXPECT_EQ(waves.robotCount(), 3);
    EXPECT_EQ(waves.waves[0][0].hp, 20);
    EXPECT_TRUE(waves.waves[1][0].isRandom);
    // The JSON never sets isFromWave. The parser derives it from the list a robot stands in, so
    // the start robot below has to stay false.
    for (const auto& wave : waves.waves)
        for (const auto& robot : wave) EXPECT_TRUE(robot.isFromWave);
    EXPECT_FALSE(data.find(6)->enemies[0].isFromWave);

    json plain = waveLevel();
    plain["waves"].erase("timeToNewWave");
    plain["waves"].erase("warningSeconds");
    // auto makes a copy, which is needed here: the parsed data is a temporary that is gone after
    // this line, and a reference into it would dangle.
    const auto defaults = parseWith(plain).find(6)->waves;
    EXPECT_FLOAT_EQ(defaults.timeToNewWave, 60);
    EXPECT_EQ(defaults.warningSeconds, 6);
    plain.erase("waves");
    // Waves are optional: without them the level is still found and merely reports none present.
    EXPECT_FALSE(parseWith(plain).find(6)->waves.present());
}

// Waves that could leave the fight unwinnable, or bring two robots into one place, are refused with the
// file, the level and the field.
struct FaultCase {
    // Describes the case and is the only part that PrintTo prints, so it should be unique.
    const char* name;
    const char* pointer;  // JSON pointer of the spoilt value
    json value;
    const char* field;  // must appear in the message
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}
struct WaveDataFault : ::testing::TestWithParam<FaultCase> {};

TEST_P(WaveDataFault, IsRejectedWithTheLevelAndField) {
    const FaultCase& c = GetParam();
    json level = waveLevel();
    // A last key that does not exist yet is added, which is how hp, isBoss, isFromWave and the
    // misspelt field get into the level.
    level[json::json_pointer(c.pointer)] = c.value;
    const ArenaLevelData data = parseWith(level);
    // All messages are joined so that a failing count shows each of them.
    std::string all;
    for (const std::string& e : data.errors) all += e + "\n";
    ASSERT_EQ(data.errors.size(), 1u) << all;
    EXPECT_NE(data.errors[0].find("arena1.json"), std::string::npos) << data.errors[0];
    EXPECT_NE(data.errors[0].find("level 6"), std::string::npos) << data.errors[0];
    EXPECT_NE(data.errors[0].find(c.field), std::string::npos) << data.errors[0];
    EXPECT_EQ(data.find(6), nullptr) << "a wrong level is left out";
}

// Each robot is valid by itself; the fault is three of them in a wave on a level with two spawn
// points.
const json kThreeRobots = json::array({{{"model", 1}}, {{"model", 1}}, {{"model", 1}}});

// The expected fields show how deep a message has to point: waves.list[1] for a whole wave,
// waves.list[0][0] for a robot, waves.list[0][0].hp for one of its values. isFromWave is refused
// in both directions when it contradicts the list the robot stands in.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveDataFault,
    ::testing::Values(FaultCase{"no time between waves", "/waves/timeToNewWave", 0, "waves.timeToNewWave"},
                      FaultCase{"a time in words", "/waves/timeToNewWave", "soon", "waves.timeToNewWave"},
                      FaultCase{"a negative warning", "/waves/warningSeconds", -1, "waves.warningSeconds"},
                      FaultCase{"a misspelt field", "/waves/timeToNewWawe", 20, "waves.timeToNewWawe"},
                      FaultCase{"waves not an object", "/waves", json::array(), "waves"},
                      FaultCase{"an empty list", "/waves/list", json::array(), "waves.list"},
                      FaultCase{"an empty wave", "/waves/list/1", json::array(), "waves.list[1]"},
                      FaultCase{"a robot in words", "/waves/list/0/0", "robot", "waves.list[0][0]"},
                      FaultCase{"a robot without health", "/waves/list/0/0/hp", 0, "waves.list[0][0].hp"},
                      FaultCase{"a wave robot said not to be one", "/waves/list/0/0/isFromWave", false,
                                "waves.list[0][0].isFromWave"},
                      FaultCase{"a boss without a boss point", "/waves/list/0/0/isBoss", true,
                                "waves.list[0][0].isBoss"},
                      FaultCase{"more robots than places", "/waves/list/1", kThreeRobots, "waves.list[1]"},
                      FaultCase{"a robot of the start said to come with a wave", "/enemies/0/isFromWave",
                                true, "enemies[0].isFromWave"}),
    gb::test::PrintedName());

TEST(WaveData, AListThatIsMissingIsNamed) {
    json level = waveLevel();
    // Unlike an empty list, the key is gone altogether, and the message still has to name it.
    level["waves"].erase("list");
    const ArenaLevelData data = parseWith(level);
    ASSERT_EQ(data.errors.size(), 1u);
    EXPECT_NE(data.errors[0].find("waves.list"), std::string::npos) << data.errors[0];
}

}  // namespace
