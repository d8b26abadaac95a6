/*
 * Checks how parseArenaLevels reads the pickups and traps of an arena level. One valid level is
 * kept as JSON; the first test reads it back field by field, defaults included, then removes both
 * lists. The parameterised suite takes a fresh copy of the same level, overwrites one value
 * through a JSON pointer and expects a single error and no level. Both paths go through parseWith,
 * which wraps the level in a one-level arena file and passes the shipped enemy tables.
 */
#include "engine/core/ContentFile.h"
#include "game/enemies/EnemyTables.h"
#include "game/levels/ArenaLevelData.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>

namespace {

using gb::game::ArenaLevelData;
using gb::game::PickupKind;
using gb::game::TrapKind;
using nlohmann::json;

/// A valid level 3 with one of each pickup and trap; each bad case spoils one field of it.
json propsLevel() {
    // The order of the entries matters: the cases below address them by index, so pickups[0] has
    // to stay the health one, pickups[2] the coins, traps[0] the hammer, traps[2] the saw and
    // traps[3] the snare.
    return json::parse(R"({
        "level": 3, "spawnPoints": [[0, 8]], "enemies": [{"model": 1}],
        "pickups": [
            {"kind": "health", "position": [-6, -3], "delay": 15},
            {"kind": "energy", "position": [6, 1.5, -3]},
            {"kind": "coins", "position": [0, 5], "delay": 8, "coins": 15},
            {"kind": "bullets", "position": [2, 2]}
        ],
        "traps": [
            {"kind": "hammer", "position": [-3, 5], "rotation": 90, "busyTime": 1.5},
            {"kind": "rotator", "position": [3.5, 5]},
            {"kind": "saw", "position": [0, -8], "workTime": 4, "reloadTime": 1},
            {"kind": "snare", "position": [8, 8], "rotation": -45}
        ]})");
}

// The static is filled by the first call and lives until the program ends, so the tables are
// loaded once and the returned reference stays valid for each later parse.
const gb::game::EnemyTables& shippedEnemies() {
    static const auto tables =
        gb::test::loadContent<gb::game::EnemyTables>(gb::contentDir() / "robots" / "enemies.json");
    return tables;
}

ArenaLevelData parseWith(const json& level) {
    // The file name passed here comes back at the head of each error message, where the fault test
    // looks for it. json::array keeps the single level a list.
    return gb::game::parseArenaLevels({{"arena", 1}, {"levels", json::array({level})}}, "arena1.json", 1,
                                      shippedEnemies());
}

TEST(PropData, ALevelReadsItsPickupsAndTrapsWithTheirDefaults) {
    const ArenaLevelData data = parseWith(propsLevel());
    // Stops on a fault, because find gives null for a level that was left out and the next line
    // dereferences it.
    ASSERT_TRUE(data.errors.empty()) << data.errors.front();
    const gb::game::LevelPropData& props = data.find(3)->props;
    ASSERT_EQ(props.pickups.size(), 4u);
    EXPECT_EQ(props.pickups[0].kind, PickupKind::Health);
    EXPECT_EQ(props.pickups[0].position, glm::vec3(-6, 0, -3)) << "[x, z] stands on the floor";
    EXPECT_FLOAT_EQ(props.pickups[0].delay, 15);
    // Three numbers are x, y and z, so this pickup floats at 1.5; the two numbers of the first
    // one, [-6, -3], are x and z with y set to 0.
    EXPECT_EQ(props.pickups[1].position, glm::vec3(6, 1.5f, -3));
    EXPECT_FLOAT_EQ(props.pickups[1].delay, 0) << "no delay: shown from the start";
    EXPECT_EQ(props.pickups[2].kind, PickupKind::Coins);
    EXPECT_EQ(props.pickups[2].coins, 15);
    EXPECT_EQ(props.pickups[3].kind, PickupKind::Bullets);

    ASSERT_EQ(props.traps.size(), 4u);
    EXPECT_EQ(props.traps[0].kind, TrapKind::Hammer);
    EXPECT_FLOAT_EQ(props.traps[0].rotation, 90);
    EXPECT_FLOAT_EQ(props.traps[0].busyTime, 1.5f);
    EXPECT_EQ(props.traps[1].kind, TrapKind::Rotator);
    EXPECT_FLOAT_EQ(props.traps[1].busyTime, 2) << "the rotating trap rests 2 s unless told otherwise";
    EXPECT_EQ(props.traps[2].kind, TrapKind::Saw);
    EXPECT_FLOAT_EQ(props.traps[2].workTime, 4);
    EXPECT_FLOAT_EQ(props.traps[2].reloadTime, 1);
    EXPECT_EQ(props.traps[3].kind, TrapKind::Snare);
    EXPECT_FLOAT_EQ(props.traps[3].rotation, -45);

    // Both lists are optional: a level without them parses with no error and with empty props.
    json bare = propsLevel();
    bare.erase("pickups");
    bare.erase("traps");
    const ArenaLevelData none = parseWith(bare);
    ASSERT_TRUE(none.errors.empty());
    EXPECT_TRUE(none.find(3)->props.empty());
}

// One fault to put into a fresh copy of the valid level.
struct BadProp {
    const char* pointer;  // JSON pointer of the spoilt value
    json value;
    const char* field;  // the field the message must name
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadProp. Several cases share a pointer, which is why the value is printed too.
void PrintTo(const BadProp& c, std::ostream* os) {
    *os << c.pointer << " " << c.value.dump();
}

class PropDataFaults : public ::testing::TestWithParam<BadProp> {};

// One spoilt value is one message naming the file, the level and the field, and the level is left out, as a
// wrong robot would leave it out.
TEST_P(PropDataFaults, AreRejectedWithTheLevelAndField) {
    const BadProp& c = GetParam();
    json level = propsLevel();
    // Indexing by pointer replaces a value that exists and adds a last key that does not: /traps/1
    // swaps a whole trap for a list, while /pickups/0/coins adds a field to the health pickup.
    level[json::json_pointer(c.pointer)] = c.value;
    const ArenaLevelData data = parseWith(level);
    ASSERT_EQ(data.errors.size(), 1u) << (data.errors.empty() ? std::string("no fault") : data.errors.back());
    EXPECT_NE(data.errors[0].find("arena1.json: level 3"), std::string::npos) << data.errors[0];
    EXPECT_NE(data.errors[0].find(c.field), std::string::npos) << data.errors[0];
    EXPECT_EQ(data.find(3), nullptr);
}

// Besides wrong types and ranges, these cover fields that belong to another kind: coins on a
// health pickup, workTime on a hammer, busyTime on a saw. An unknown field such as colour is an
// error as well, not ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropDataFaults,
    ::testing::Values(BadProp{"/pickups/0/kind", "shield", "pickups[0].kind"},
                      BadProp{"/pickups/0/kind", 3, "pickups[0].kind"},
                      BadProp{"/pickups/0/position", json::array({17, 0}), "pickups[0].position"},
                      BadProp{"/pickups/0/position", json::array({1, 9, 1}), "pickups[0].position"},
                      BadProp{"/pickups/0/position", "here", "pickups[0].position"},
                      BadProp{"/pickups/0/delay", -1, "pickups[0].delay"},
                      BadProp{"/pickups/0/coins", 10, "pickups[0].coins"},
                      BadProp{"/pickups/2/coins", 0, "pickups[2].coins"},
                      BadProp{"/pickups/0/colour", "red", "pickups[0].colour"},
                      BadProp{"/pickups", json::object(), "pickups"},
                      BadProp{"/traps/0/kind", "cannon", "traps[0].kind"},
                      BadProp{"/traps/0/workTime", 2, "traps[0].workTime"},
                      BadProp{"/traps/0/busyTime", 0, "traps[0].busyTime"},
                      BadProp{"/traps/2/busyTime", 1, "traps[2].busyTime"},
                      BadProp{"/traps/2/reloadTime", 100, "traps[2].reloadTime"},
                      BadProp{"/traps/3/rotation", 400, "traps[3].rotation"},
                      BadProp{"/traps/3/position", json::array({0, -20}), "traps[3].position"},
                      BadProp{"/traps/1", json::array({1, 2}), "traps[1]"}),
    gb::test::PrintedName());

}  // namespace
