#include "engine/ui/Image.h"
#include "game/weapons/ShieldLook.h"
#include "tests/game/weapons/ShieldFight.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using gb::test::ShieldFight;
using gb::test::ShieldStore;

constexpr double kFrame = 1.0 / 60;

// A fresh fight with the shield owned and no upgrade bought: the button is there and enabled from the first
// frame, a tap raises the piece for 4 s, it folds away and is hidden half a second later, and the button
// comes back after 20 s of physics time, its ring filling meanwhile.
TEST(ShieldController, OwnedWithoutUpgradesRaisesForFourSecondsAndRechargesInTwenty) {
    ShieldFight f;
    f.removeEnemies();
    EXPECT_TRUE(f.controller().buttonObject->activeSelf());
    EXPECT_TRUE(f.button().interactable);
    EXPECT_FALSE(f.piece().activeSelf());
    f.startFight();

    const double start = f.h.engine.time().time();
    const double physicsStart = f.physicsSeconds();
    f.tapShield();
    EXPECT_EQ(f.raises(), 1);
    EXPECT_TRUE(f.piece().activeInHierarchy());
    EXPECT_FALSE(f.button().interactable);
    f.secondsUntil([&] { return !f.controller().isRaised(); });
    EXPECT_NEAR(f.h.engine.time().time() - start, 4.0, kFrame + 1e-6);
    EXPECT_TRUE(f.piece().activeSelf()) << "it folds away before it is hidden";
    f.secondsUntil([&] { return !f.piece().activeSelf(); });
    EXPECT_NEAR(f.h.engine.time().time() - start, 4.5, kFrame + 1e-6);
    f.controller().callOperation("ShieldOn");
    EXPECT_EQ(f.raises(), 1) << "not charged yet";

    const float halfway = f.controller().fillImage->fillAmount;
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.25f);
    f.secondsUntil([&] { return f.button().interactable; });
    EXPECT_NEAR(f.physicsSeconds() - physicsStart, 20.0, 0.03);
    EXPECT_FLOAT_EQ(f.controller().fillImage->fillAmount, 1.0f);
    EXPECT_EQ(f.raises(), 1);
}

struct LevelCase {
    int timeLevel, rechargeLevel;
    double raiseSeconds, rechargeSeconds;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "time level " << c.timeLevel << " recharge level " << c.rechargeLevel;
}

// The two upgrade rows change the fight: the raise lasts the time of its level and the recharge takes
// 1 / rate of physics time. An absent key counts as level 1, and a level above 5 keeps the scene's own
// 4 s and 0.05 per second.
class ShieldLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ShieldLevels, RaiseAndRechargeLastWhatTheirLevelsSay) {
    const LevelCase c = GetParam();
    ShieldStore store;
    store.timeLevel = c.timeLevel;
    store.rechargeLevel = c.rechargeLevel;
    ShieldFight f(store);
    f.removeEnemies();
    f.startFight();
    const double start = f.h.engine.time().time();
    const double physicsStart = f.physicsSeconds();
    f.pressShieldKey();
    ASSERT_EQ(f.raises(), 1);
    f.secondsUntil([&] { return !f.controller().isRaised(); });
    EXPECT_NEAR(f.h.engine.time().time() - start, c.raiseSeconds, kFrame + 1e-6);
    f.secondsUntil([&] { return f.button().interactable; });
    EXPECT_NEAR(f.physicsSeconds() - physicsStart, c.rechargeSeconds, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Tables, ShieldLevels,
                         ::testing::Values(LevelCase{0, 0, 4, 20}, LevelCase{1, 1, 4, 20},
                                           LevelCase{3, 0, 6, 20}, LevelCase{0, 5, 4, 10},
                                           LevelCase{5, 3, 8, 1 / 0.07}, LevelCase{2, 4, 5, 12.5},
                                           LevelCase{6, 6, 4, 20}),
                         gb::test::PrintedName());

struct OwnershipCase {
    const char* name;
    std::optional<int> state;
    bool shown;
};

void PrintTo(const OwnershipCase& c, std::ostream* os) {
    *os << c.name;
}

// The button shows when the shield was bought, whether or not it is the activated model; without it the
// button stays hidden for the whole fight (through the arena's opening, which hides and shows the fight
// screen) and its key raises nothing.
class ShieldOwnership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(ShieldOwnership, TheButtonShowsForTheWholeFightOnlyWhenBought) {
    const OwnershipCase c = GetParam();
    ShieldStore store;
    store.state = c.state;
    ShieldFight f(store);
    f.removeEnemies();
    for (int check = 0; check < 8; ++check) {
        EXPECT_EQ(f.controller().buttonObject->activeSelf(), c.shown) << "at " << f.h.engine.time().time();
        f.seconds(4.0);
    }
    f.pressShieldKey();
    EXPECT_EQ(f.raises(), c.shown ? 1 : 0);
    EXPECT_EQ(f.piece().activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(States, ShieldOwnership,
                         ::testing::Values(OwnershipCase{"never bought", std::nullopt, false},
                                           OwnershipCase{"state 0 not owned", 0, false},
                                           OwnershipCase{"owned", 1, true},
                                           OwnershipCase{"owned and active", 11, true}),
                         gb::test::PrintedName());

// In the shoulder weapon's slow motion a frame can pass without a physics step, before which the button
// would still be enabled for a second press: that press neither counts nor stretches the raise, which ends
// 4 s of game time after the first.
TEST(ShieldController, ASecondPressBeforeTheNextPhysicsStepDoesNotRestartTheRaise) {
    ShieldFight f;
    f.removeEnemies();
    f.startFight();
    f.h.engine.time().setTimeScale(0.05f);
    f.h.engine.time().setFixedDeltaTime(0.001f);
    const double start = f.h.engine.time().time();
    f.h.input.keyEvent(gb::Key::Shift, true);
    f.frame();
    f.h.input.keyEvent(gb::Key::Shift, false);
    f.frame();
    f.tapShield();
    // Nor does the operation called by name, as another control bound to it would.
    f.controller().callOperation("ShieldOn");
    ASSERT_EQ(f.raises(), 1);
    // The recharge counts the shorter physics steps, so it slows with the game: 0.05 per second of game
    // time still.
    const double slowStart = f.h.engine.time().time();
    f.secondsUntil([&] { return f.h.engine.time().time() - slowStart >= 0.5; });
    EXPECT_NEAR(f.controller().fillImage->fillAmount, 0.05f * (f.h.engine.time().time() - slowStart), 0.002f);
    f.h.engine.time().resetScale();
    f.secondsUntil([&] { return !f.controller().isRaised(); });
    EXPECT_NEAR(f.h.engine.time().time() - start, 4.0, kFrame + 1e-6);
}

// With a recharge faster than the raise (a designer's tables), the ring fills while the shield is still up;
// the button stays disabled until the shield is down, and a press in between is ignored rather than
// cutting the raise short.
TEST(ShieldController, ARaiseRunsItsFullTimeEvenWhenTheRechargeIsFaster) {
    ShieldStore store;
    store.activeTime = 3.0f;
    store.rechargeRate = 1.0f;
    ShieldFight f(store);
    f.removeEnemies();
    f.startFight();
    const double start = f.h.engine.time().time();
    f.pressShieldKey();
    f.seconds(1.5);
    EXPECT_FLOAT_EQ(f.controller().fillImage->fillAmount, 1.0f);
    EXPECT_FALSE(f.button().interactable);
    f.pressShieldKey();
    f.controller().callOperation("ShieldOn");
    EXPECT_EQ(f.raises(), 1);
    f.secondsUntil([&] { return !f.controller().isRaised(); });
    EXPECT_NEAR(f.h.engine.time().time() - start, 3.0, kFrame + 1e-6);
    f.seconds(0.1);
    EXPECT_TRUE(f.button().interactable);
    // A raise during the fold brings the piece back rather than letting the pending hide take it away.
    f.pressShieldKey();
    EXPECT_EQ(f.raises(), 2);
    f.seconds(1.0);
    EXPECT_TRUE(f.piece().activeSelf());
    EXPECT_TRUE(f.piece().getComponent<gb::game::ShieldLook>()->raised());
}

// Leaving the arena with the shield up takes it all away: the garage has no shield and no late call of the
// old fight runs there, and the next fight starts charged with the piece hidden and its count at 0.
TEST(ShieldController, LeavingTheArenaMidRaiseLeavesNothingBehind) {
    ShieldFight f;
    f.startFight();
    f.tapShield();
    ASSERT_TRUE(f.piece().activeSelf());
    f.seconds(1.0);
    f.h.input.keyEvent(gb::Key::Escape, true);
    f.frame();
    f.h.input.keyEvent(gb::Key::Escape, false);
    f.frame();
    ASSERT_EQ(f.h.sceneName(), "garage");
    f.seconds(6.0);
    EXPECT_EQ(gb::findInScene<gb::game::ShieldController>(f.scene(), true), nullptr);
    EXPECT_EQ(f.h.engine.time().timeScale(), 1.0f);

    f.h.engine.loadScene(gb::game::scene::arena(1));
    f.frame();  // the change happens at the end of this frame
    f.frame();
    ASSERT_EQ(f.h.sceneName(), "arena1");
    EXPECT_EQ(f.raises(), 0);
    EXPECT_FALSE(f.piece().activeSelf());
    EXPECT_FALSE(f.controller().isRaised());
    EXPECT_TRUE(f.button().interactable);
}

}  // namespace
