#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/SceneLookup.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

struct FightResult {
    bool victory = false;
    int stars = 0;
    int coins = 0;
    double seconds = 0;
    gb::game::FightStats stats;
};

FightResult playLevel(int level, std::uint32_t seed, int width = 1280, int height = 720) {
    gb::test::TempDir dir;
    gb::app::Options o = gb::test::autoplayOptions(dir.path(), level, seed, 240);
    o.width = width;
    o.height = height;
    gb::app::GameApp app(o);
    int code = -1;
    if (!app.init(code)) return {};
    while (app.runFrame()) {
    }
    FightResult r;
    auto* bot = gb::findInScene<gb::app::AutoplayBot>(*app.engine().currentScene());
    r.victory = bot && bot->victory();
    r.stars = app.engine().store().getInt(gb::keys::kStarsCount);
    r.coins = app.engine().store().getInt(gb::keys::kFightCoinsCount);
    r.seconds = app.engine().time().time();
    r.stats = app.engine().values().get<gb::game::FightStats>();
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

// The bot plans its camera drags in interface units, so the same seed plays the same fight whatever the
// window's size or shape: nothing drawn over the arena where the projection puts it (an enemy's health
// bar) takes the drag, and the first drag of the fight is placed on the window as it is. Level 8 brings
// a gun robot and the camera turns more.
TEST(AutoplayTest, TheSameSeedPlaysTheSameFightAtEveryWindowSize) {
    for (int level : {3, 8}) {
        const FightResult small = playLevel(level, 2, 1280, 720);
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1600, 1200}, std::pair{2520, 1080}}) {
            const FightResult other = playLevel(level, 2, w, h);
            SCOPED_TRACE(::testing::Message() << "level " << level << ", " << w << "x" << h);
            EXPECT_EQ(other.seconds, small.seconds);
            EXPECT_EQ(other.stats.hitsDealt, small.stats.hitsDealt);
            EXPECT_EQ(other.stats.hitsTaken, small.stats.hitsTaken);
            EXPECT_EQ(other.stats.damageTaken, small.stats.damageTaken);
        }
    }
}

// The player's own landed punches must not count as hits taken: with the starting robot on level 2 the
// bot's punches build the combo to its first level (5 hits without a hard hit taken) in most fights.
TEST(AutoplayTest, TheCombosFirstLevelIsReachedOnLevelTwoInMostFights) {
    int built = 0;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        const FightResult r = playLevel(2, seed);
        EXPECT_GT(r.stats.hitsDealt, 0) << "seed " << seed;
        EXPECT_GT(r.stats.damageDealt, 0.0f) << "seed " << seed;
        if (r.stats.maxCombo >= 5) ++built;
    }
    EXPECT_GE(built, 3);
}

}  // namespace

#include "engine/animation/AnimatorComponent.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"
#include "game/enemies/Enemy.h"

namespace {

// In a real arena: once the player's robot is broken, the enemy stops chasing and attacking on the next
// physics step and stays put.
TEST(AutoplayTest, AKnockedOutPlayerRobotStopsTheEnemies) {
    gb::test::TempDir dir;
    gb::app::Options o;
    o.headless = true;
    o.dataDir = dir.path().string();
    o.logLevel = "off";
    o.scene = "arena1";  // no bot: nobody fights back, so the enemy is surely standing
    o.seconds = 30;
    gb::app::GameApp app(o);
    int code = -1;
    ASSERT_TRUE(app.init(code));
    app.engine().store().setInt(gb::keys::kArenaLevelNumber, 1);
    app.engine().loadScene(app.engine().sceneIndexOf("arena1"));
    app.runFrame();
    gb::game::Enemy* enemy = nullptr;
    // Let the intro end and the fight begin.
    while (app.engine().time().time() < 7.5 && app.runFrame()) {
    }
    for (gb::GameObject* object : app.engine().currentScene()->objects())
        if (auto* e = object->getComponent<gb::game::Enemy>(); e && object->activeInHierarchy()) enemy = e;
    ASSERT_NE(enemy, nullptr);
    ASSERT_FALSE(enemy->health->isDestroyed);
    auto* hp = gb::findInScene<gb::game::PlayerHealth>(*app.engine().currentScene());
    ASSERT_NE(hp, nullptr);
    hp->defeat();
    // It stops at once, but a robot caught mid-stride slides and sways on for a moment: where it stands
    // is taken once that has died down, and from there it must not come on.
    glm::vec3 at{};
    for (int i = 0; i < 120; ++i) {
        app.runFrame();
        ASSERT_FALSE(enemy->bodyAnimator->animator().getBool("Punch"));
        ASSERT_FALSE(enemy->legsAnimator->animator().getBool("Run"));
        if (i == 59) at = enemy->pelvisTransform->transform().position();
    }
    const glm::vec3 now = enemy->pelvisTransform->transform().position();
    EXPECT_LT(glm::length(glm::vec2(now.x - at.x, now.z - at.z)), 0.3f) << "the enemy kept coming";
}

}  // namespace
