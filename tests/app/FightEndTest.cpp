// How a fight in a real arena ends: the last kill wins it whatever comes after, and a restart starts the
// level's result afresh.

#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/SceneLookup.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gb::findInScene;
using gb::GameObject;
namespace keys = gb::keys;

gb::app::Options headless(const gb::test::TempDir& dir) {
    gb::app::Options o;
    o.headless = true;
    o.dataDir = dir.path().string();
    o.logLevel = "off";
    o.seed = 1;
    o.seconds = 120;
    return o;
}

gb::Scene& arena(gb::app::GameApp& app) {
    return *app.engine().currentScene();
}

/// Runs frames until the arena's opening is over and the enemies fight.
void untilTheFightBegins(gb::app::GameApp& app) {
    while (!app.engine().values().get<gb::game::EnemyFightFlags>().isFightBegin) ASSERT_TRUE(app.runFrame());
    ASSERT_TRUE(app.runFrame());
}

/// Destroys every enemy of the arena through its damage entry, as a heavy punch does.
void destroyEveryEnemy(gb::app::GameApp& app) {
    std::vector<gb::game::EnemyHealth*> enemies;
    for (GameObject* object : arena(app).objects())
        if (auto* e = object->getComponent<gb::game::Enemy>(); e && object->activeInHierarchy() && e->health)
            enemies.push_back(e->health);
    ASSERT_FALSE(enemies.empty());
    for (gb::game::EnemyHealth* enemy : enemies)
        for (int hit = 0; hit < 200 && !enemy->isDestroyed; ++hit) enemy->takeHit(60, "PlayerHand12");
}

void click(GameObject* panel, const char* button) {
    ASSERT_NE(panel, nullptr);
    GameObject* b = panel->findDescendant(button);
    ASSERT_NE(b, nullptr) << button;
    b->getComponent<gb::ui::Button>()->click();
}

// Level 4 has three enemies. Once the third is destroyed, the pause before the victory panel is still
// part of the fight: a hammer blow or a battery running flat in it must not turn the win into a defeat,
// and the autoplay reports the victory.
TEST(FightEndTest, AFightIsWonAtTheLastKillWhateverHappensBeforeTheVictoryPanel) {
    for (const char* harm : {"hits", "flat battery"}) {
        SCOPED_TRACE(harm);
        gb::test::TempDir dir;
        gb::app::Options o = headless(dir);
        o.autoplay = true;
        o.level = 4;
        gb::app::GameApp app(o);
        int code = -1;
        ASSERT_TRUE(app.init(code));
        untilTheFightBegins(app);
        auto* victoryTracker = findInScene<gb::game::VictoryTracker>(arena(app));
        auto* ui = findInScene<gb::game::FightScreenController>(arena(app));
        auto* hp = findInScene<gb::game::PlayerHealth>(arena(app));
        auto* bot = findInScene<gb::app::AutoplayBot>(arena(app));
        ASSERT_TRUE(victoryTracker && ui && hp && bot);
        ASSERT_EQ(victoryTracker->enemiesCount(), 3);

        destroyEveryEnemy(app);
        ASSERT_EQ(victoryTracker->killsCount, 3);
        const float health = hp->health;
        ASSERT_GT(health, 0);
        const std::string which = harm;
        while (app.runFrame()) {
            if (which == "hits")
                hp->takeHit("EnemyHand24", 40);  // 240 a blow: far more than the robot's health
            else
                hp->energy = 0;
        }
        EXPECT_TRUE(bot->finished());
        EXPECT_TRUE(bot->victory());
        EXPECT_TRUE(victoryTracker->victoryPanel->activeSelf());
        EXPECT_FALSE(ui->lossPanel->activeSelf());
        EXPECT_FALSE(ui->noEnergyPanel->activeSelf());
        EXPECT_FALSE(hp->isBroken());
        EXPECT_FALSE(hp->isNoEnergy());
        EXPECT_EQ(hp->health, health) << "no harm after the last kill";
        EXPECT_EQ(app.engine().store().getInt(keys::kStarsCount), 3);
    }
}

// A restart is a new attempt at the level: what the won attempt gathered is dropped, so leaving the
// second attempt without a kill records no star and pays nothing.
TEST(FightEndTest, RestartDropsTheAbandonedAttemptsStarsAndCoins) {
    gb::test::TempDir dir;
    gb::app::GameApp app(headless(dir));
    int code = -1;
    ASSERT_TRUE(app.init(code));
    gb::ProgressStore& store = app.engine().store();
    // Level 1 as its button starts it.
    store.setInt(keys::kArenaLevelNumber, 1);
    app.engine().values().get<gb::game::GarageRunFlags>().fightStarted = true;
    app.engine().loadScene(gb::game::scene::arena(1));
    ASSERT_TRUE(app.runFrame());
    untilTheFightBegins(app);
    destroyEveryEnemy(app);
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(app.runFrame());
    auto* victoryTracker = findInScene<gb::game::VictoryTracker>(arena(app));
    ASSERT_TRUE(victoryTracker->victoryPanel->activeSelf());
    ASSERT_EQ(store.getInt(keys::kStarsCount), 3);
    ASSERT_GT(store.getInt(keys::kFightCoinsCount), 0);

    click(victoryTracker->victoryPanel, "RestartButton");
    ASSERT_TRUE(app.runFrame());
    EXPECT_EQ(arena(app).name(), "arena1");
    EXPECT_FALSE(store.hasKey(keys::kStarsCount));
    EXPECT_FALSE(store.hasKey(keys::kFightCoinsCount));
    EXPECT_FALSE(store.hasKey(keys::kFightCrystalsCount));
    EXPECT_EQ(store.getInt(keys::kArenaLevelNumber), 1) << "the same level again";

    // The second attempt ends broken, without a kill, and goes back to the garage.
    untilTheFightBegins(app);
    auto* hp = findInScene<gb::game::PlayerHealth>(arena(app));
    auto* ui = findInScene<gb::game::FightScreenController>(arena(app));
    hp->takeHit("EnemyHand24", 40);
    ASSERT_TRUE(ui->lossPanel->activeSelf());
    click(ui->lossPanel, "NoThanksButton");
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.runFrame());
    ASSERT_EQ(arena(app).name(), "garage");
    EXPECT_EQ(store.getInt(keys::numbered(keys::kArenaLevelNumber, 1)), 0) << "the latest attempt's result";
    GameObject* failed = arena(app).find("FailedPanel");
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->activeSelf());
    EXPECT_FALSE(arena(app).find("ViktoryPanel")->activeSelf());
    click(failed, "Collect");
    ASSERT_TRUE(app.runFrame());
    EXPECT_EQ(store.getInt(keys::kGlobalCoinsCount), 0);
    EXPECT_EQ(store.getInt(keys::kGlobalCrystalsCount), 0);
}

}  // namespace
