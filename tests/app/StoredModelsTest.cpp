// Active model numbers that no shop writes (an old or hand-edited store) in a real arena: every reader of
// the fight falls back to the same default, so the robot is whole and fights as the starting robot does.

#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLookup.h"
#include "engine/store/ProgressStore.h"
#include "game/combat/PlayerHealth.h"
#include "game/control/RobotDrive.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotAssembly.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace keys = gb::keys;
using Keys = std::vector<std::pair<std::string_view, int>>;

gb::app::Options levelOne(const gb::test::TempDir& dir, std::uint32_t seed) {
    gb::app::Options o;
    o.headless = true;
    o.dataDir = dir.path().string();
    o.logLevel = "off";
    o.autoplay = true;
    o.level = 1;
    o.seed = seed;
    o.seconds = 240;
    return o;
}

void writeStore(const gb::test::TempDir& dir, const Keys& stored) {
    gb::Log log(gb::LogLevel::Off);
    auto store = gb::ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); });
    for (const auto& [key, value] : stored) store->setInt(key, value);
    ASSERT_TRUE(store->flush());
}

/// What the fight made of the store: the robot's stats and the fists' tags, read as the arena starts.
struct Robot {
    float fullHP = 0;
    float battery = 0;
    int runSpeed = 0;
    float punchSpeed = 0;
    std::string rightTag, leftTag;
    bool shoulderButton = false;
    bool operator==(const Robot&) const = default;
};

Robot robotOf(gb::app::GameApp& app) {
    gb::Scene& arena = *app.engine().currentScene();
    Robot r;
    r.fullHP = app.engine().values().get<gb::game::PlayerHealthShared>().fullHealth;
    if (auto* hp = gb::findInScene<gb::game::PlayerHealth>(arena)) r.battery = hp->maxEnergy;
    if (auto* move = gb::findInScene<gb::game::RobotDrive>(arena)) {
        r.runSpeed = move->maxMoveSpeed;
        r.punchSpeed = move->animatorPunchSpeed;
    }
    if (auto* a = gb::findInScene<gb::game::RobotAssembly>(arena)) {
        r.rightTag = a->rightPunchHand ? a->rightPunchHand->tag() : "";
        r.leftTag = a->leftPunchHand ? a->leftPunchHand->tag() : "";
        r.shoulderButton = a->shoulderWeaponButton && a->shoulderWeaponButton->activeSelf();
    }
    return r;
}

Robot arenaRobot(const Keys& stored) {
    gb::test::TempDir dir;
    writeStore(dir, stored);
    gb::app::GameApp app(levelOne(dir, 1));
    int code = -1;
    if (!app.init(code)) return {};
    app.runFrame();
    return robotOf(app);
}

TEST(StoredModelsTest, NumbersOutsideEachCategoryBuildTheStartingRobot) {
    const Robot starting = arenaRobot({});
    ASSERT_GT(starting.fullHP, 0);
    EXPECT_EQ(starting.rightTag, "PlayerHand1");
    const Keys cases[] = {
        {{keys::kActiveHands, 40}, {keys::kActiveHead, 99}},
        {{keys::kActiveBody, 12}, {keys::kActiveLegs, 1000}, {keys::kActiveBattery, 7}},
        {{keys::kActiveWeapon, -3}, {keys::kActiveShoulderWeapon, 9}, {keys::kActiveBattery, -1}},
        {{keys::kActiveWeapon, 14}, {keys::kActiveHands, -5}},
    };
    for (const Keys& stored : cases) {
        std::string what;
        for (const auto& [key, value] : stored) what += std::string(key) + "=" + std::to_string(value) + " ";
        const Robot r = arenaRobot(stored);
        EXPECT_EQ(r.fullHP, starting.fullHP) << what;
        EXPECT_EQ(r.battery, starting.battery) << what;
        EXPECT_EQ(r.runSpeed, starting.runSpeed) << what;
        EXPECT_EQ(r.punchSpeed, starting.punchSpeed) << what;
        EXPECT_EQ(r.rightTag, starting.rightTag) << what;
        EXPECT_EQ(r.leftTag, starting.leftTag) << what;
        EXPECT_EQ(r.shoulderButton, starting.shoulderButton) << what;
    }
}

// The robot with stray hands and head numbers wins level 1 as the starting robot does (the bot wins it in
// at least two of the three seeds).
TEST(StoredModelsTest, TheBotWinsLevelOneWithStrayHandsAndHeadNumbers) {
    int wins = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        gb::test::TempDir dir;
        writeStore(dir, {{keys::kActiveHands, 40}, {keys::kActiveHead, 99}});
        gb::app::GameApp app(levelOne(dir, seed));
        int code = -1;
        ASSERT_TRUE(app.init(code));
        while (app.runFrame()) {
        }
        auto* bot = gb::findInScene<gb::app::AutoplayBot>(*app.engine().currentScene());
        if (bot && bot->victory()) ++wins;
    }
    EXPECT_GE(wins, 2);
}

}  // namespace
