#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "game/combat/SceneLookup.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct FightResult {
    bool victory = false;
    int stars = 0;
    int coins = 0;
    double seconds = 0;
};

FightResult playLevel(int level, std::uint32_t seed) {
    gb::test::TempDir dir;
    gb::app::Options o;
    o.headless = true;
    o.dataDir = dir.path().string();
    o.logLevel = "off";
    o.autoplay = true;
    o.level = level;
    o.seed = seed;
    o.seconds = 240;
    gb::app::GameApp app(o);
    int code = -1;
    if (!app.init(code)) return {};
    while (app.runFrame()) {
    }
    FightResult r;
    auto* bot = gb::game::findInScene<gb::app::AutoplayBot>(*app.engine().currentScene());
    r.victory = bot && bot->victory();
    r.stars = app.engine().store().getInt(gb::keys::kStarsCount);
    r.coins = app.engine().store().getInt(gb::keys::kFightCoinsCount);
    r.seconds = app.engine().time().time();
    return r;
}

// The whole fight with real physics: the bot's punches land on the enemy's parts, the kill pays and
// gives the stars, and the fight ends on the victory rather than on the time limit.
TEST(AutoplayTest, TheBotWinsLevelOneWithTheStartingRobot) {
    int wins = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const FightResult r = playLevel(1, seed);
        if (!r.victory) continue;
        ++wins;
        EXPECT_EQ(r.stars, 3) << "one enemy destroyed of one";
        EXPECT_GT(r.coins, 0);
        EXPECT_LT(r.seconds, 120);
    }
    EXPECT_GE(wins, 2);
}

}  // namespace
