// The fight's announcements: an enemy's arrival, its kill, its coins and its wreck reach the fight's
// outcome, its HUD and the shown level's wreck limit, and only while those live in the announcing scene.

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WreckLimiter.h"
#include "game/flow/FightEvents.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::EnemyHealth;
using gb::game::FightEvents;
using gb::game::FightScreenController;
using gb::game::VictoryTracker;
using gb::game::WreckLimiter;

/// The listeners of an arena: its outcome with a kill counter, its HUD, and two level layouts of which
/// only the first is shown.
struct Arena {
    // These point into the scene built last; a reload builds the arena again and sets all of them
    // anew.
    VictoryTracker* outcome = nullptr;
    FightScreenController* hud = nullptr;
    WreckLimiter* shownLevel = nullptr;
    WreckLimiter* hiddenLevel = nullptr;

    void build(Scene& s) {
        outcome = &s.createObject("ViktoryController").addComponent<VictoryTracker>();
        outcome->killCountText = &s.createObject("Kills").addComponent<gb::ui::Text>();
        hud = &s.createObject("UIController").addComponent<FightScreenController>();
        shownLevel = &s.createObject("Layout1").addComponent<WreckLimiter>();
        GameObject& hidden = s.createObject("Layout2");
        hiddenLevel = &hidden.addComponent<WreckLimiter>();
        // Switched off while the scene is still being built, so this limiter never joins the
        // listeners: two limiters exist, yet the reload test counts one for wreckLeft.
        hidden.setActive(false);
    }
};

/// An enemy robot's root with its health, started.
EnemyHealth& enemy(gb::test::FightFixture& f, int coinReward) {
    auto& health = f.scene().createObject("EnemyRobot").addComponent<EnemyHealth>();
    health.coinReward = coinReward;
    // A frame of zero length starts the component without advancing the fight's time.
    f.frame(0);
    return health;
}

struct FightEventsTest : ::testing::Test {
    gb::test::FightFixture f;
    Arena arena;
    void SetUp() override {
        // The builder writes into the fixture's own arena member, which outlives each scene, so it
        // can run again on a reload.
        f.load([this](Scene& s) { arena.build(s); });
    }
    // The engine holds these events, not a scene, so they outlast a reload and listeners that
    // failed to leave would pile up in them.
    FightEvents& events() { return f.engine.values().get<FightEvents>(); }
};

TEST_F(FightEventsTest, ArrivalKillCoinsAndWreckOfAnEnemyReachTheOutcomeTheHudAndTheShownLevel) {
    // No frame runs before the next check, so the arrival has to be announced and drawn at once.
    f.scene().createObject("Enemy").addComponent<gb::game::Enemy>();
    EXPECT_EQ(arena.outcome->killCountText->text, "0/1") << "the counter redraws as the enemy arrives";

    // This object has health but no Enemy component, so it adds nothing to the total: the text
    // goes from 0/1 to 1/1, not to 1/2.
    EnemyHealth& robot = enemy(f, 20);
    robot.destroyEnemy();
    EXPECT_EQ(arena.outcome->killsCount, 1);
    EXPECT_EQ(arena.outcome->killCountText->text, "1/1");
    // Compared with the field and not with 20, since the roll may have changed the amount passed
    // in.
    EXPECT_EQ(arena.hud->currentCoinsCount, robot.coinReward) << "the rolled reward";
    ASSERT_EQ(arena.shownLevel->wrecks.size(), 1u);
    EXPECT_EQ(arena.shownLevel->wrecks[0].get(), &robot.gameObject());
    EXPECT_TRUE(arena.hiddenLevel->wrecks.empty()) << "a level that is not shown keeps no wrecks";
}

TEST_F(FightEventsTest, AListenerThatGoesHearsNoMoreAndAReloadedArenaCountsEachKillOnce) {
    // Nothing in this test adds an Enemy component, so the number of enemies is set by hand.
    f.engine.values().get<gb::game::FightTotals>().enemiesCount = 3;
    f.scene().destroy(arena.outcome->gameObject());
    // The destroyed object leaves during a frame, so the listener count is read after one.
    f.frame(0);
    EXPECT_EQ(events().enemyDestroyed.listenerCount(), 0u);
    EnemyHealth& first = enemy(f, 20);
    first.destroyEnemy();
    EXPECT_EQ(arena.hud->currentCoinsCount, first.coinReward) << "the HUD still hears the coins";

    f.reload();
    EXPECT_EQ(events().enemyDestroyed.listenerCount(), 1u) << "the old arena's listeners left with it";
    EXPECT_EQ(events().coinsEarned.listenerCount(), 1u);
    EXPECT_EQ(events().wreckLeft.listenerCount(), 1u);
    EnemyHealth& second = enemy(f, 20);
    second.destroyEnemy();
    // The new arena's counters start from nothing, so the first robot's kill and coins are not in
    // them. A listener registered twice would show 2 here.
    EXPECT_EQ(arena.outcome->killsCount, 1);
    EXPECT_EQ(arena.hud->currentCoinsCount, second.coinReward);
    EXPECT_EQ(arena.shownLevel->wrecks.size(), 1u);
}

TEST_F(FightEventsTest, AListenerInAnotherSceneDoesNotHear) {
    Scene other(f.engine, 99, "other");
    auto& elsewhere = other.createObject("ViktoryController").addComponent<VictoryTracker>();
    other.finishBuild();
    // Both outcomes are registered with the same events at this point, so the zero below comes
    // from telling the scenes apart and not from a listener that never joined.
    ASSERT_EQ(events().enemyDestroyed.listenerCount(), 2u);
    enemy(f, 20).destroyEnemy();
    EXPECT_EQ(arena.outcome->killsCount, 1);
    EXPECT_EQ(elsewhere.killsCount, 0);
}

}  // namespace
