/*
 * Checks the fight screen's controller by itself: coins and crystals going to the store, the
 * defeat panels, and the ways out of a fight. The arenas here hold the controller and the bare
 * objects it points to, so no HUD layout takes part. Tests usually store a level, enter an arena,
 * call the controller and read the store or the shared values. A change of scene shows one frame
 * after the call that asked for it.
 */
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightScreenController.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::FightScreenController;
namespace keys = gb::keys;
namespace scene = gb::game::scene;

/// The seven scenes by build index; each arena holds a fight HUD.
struct FightScreenControllerTest : ::testing::Test {
    gb::test::FightFixture f;
    void SetUp() override {
        f.engine.registerScene(scene::kIntro, "intro", [](Scene&) {});
        f.engine.registerScene(scene::kGarage, "garage", [](Scene&) {});
        for (int a = 1; a <= 5; ++a)
            f.engine.registerScene(scene::arena(a), "arena" + std::to_string(a), [](Scene& s) {
                auto& ui = s.createObject("UI").addComponent<FightScreenController>();
                ui.sound = &s.createObject("Sounds").addComponent<gb::game::SoundSource>();
                ui.coinsCountText = &s.createObject("Coins").addComponent<gb::ui::Text>();
                ui.hud = &s.createObject("General");
                ui.lossPanel = &s.createObject("Loss");
                ui.noEnergyPanel = &s.createObject("NoEnergy");
                // The panels start hidden, so a test that finds one active knows the controller
                // opened it.
                ui.lossPanel->setActive(false);
                ui.noEnergyPanel->setActive(false);
            });
    }
    // Looked up at each call, because entering an arena makes a new controller and a kept
    // reference would point into the old scene.
    FightScreenController& ui() { return *f.scene().find("UI")->getComponent<FightScreenController>(); }
    void enterArena(int arena) { f.reload(scene::arena(arena)); }
};

TEST_F(FightScreenControllerTest, CoinsShowAsAPlusCountAndGoToTheStore) {
    f.store->setInt(keys::kArenaLevelNumber, 3);
    enterArena(1);
    EXPECT_EQ(ui().coinsCountText->text, "+0");
    // Entering a fight writes no coins; the key appears with the first addCoins(), and after the
    // second it holds the sum, 17 + 8 = 25.
    EXPECT_FALSE(f.store->hasKey(keys::kFightCoinsCount));
    ui().addCoins(17);
    ui().addCoins(8);
    EXPECT_EQ(ui().coinsCountText->text, "+25");
    EXPECT_EQ(f.store->getInt(keys::kFightCoinsCount), 25);
    EXPECT_EQ(f.plays("coin"), 2);
}

TEST_F(FightScreenControllerTest, TheFightsCoinsStopAtTheTopOfTheirRange) {
    constexpr int kMost = std::numeric_limits<std::int32_t>::max();
    enterArena(1);
    // Five below the top, so adding 40 would go 35 past it; the count must stop at 2147483647
    // instead. Adding the maximum once more would wrap to -2 in 32 bits.
    ui().currentCoinsCount = kMost - 5;
    ui().addCoins(40);
    EXPECT_EQ(ui().currentCoinsCount, kMost);
    EXPECT_EQ(f.store->getInt(keys::kFightCoinsCount), kMost);
    EXPECT_EQ(ui().coinsCountText->text, "+2147483647");
    ui().addCoins(kMost);
    EXPECT_EQ(f.store->getInt(keys::kFightCoinsCount), kMost) << "never round to a debt";
}

TEST_F(FightScreenControllerTest, CrystalsAreDrawnAfreshByTheLevelsBand) {
    struct Case {
        int level, most;
    };
    // The bands change at 9, 25 and 50, not at the arena bounds.
    const Case cases[] = {{1, 8}, {8, 8}, {9, 11}, {24, 11}, {25, 29}, {49, 29}, {50, 49}, {111, 49}};
    for (const Case& c : cases) {
        EXPECT_EQ(FightScreenController::maxCrystals(c.level), c.most) << "level " << c.level;
        f.store->setInt(keys::kArenaLevelNumber, c.level);
        enterArena(1);
        std::set<int> seen;
        // Each addCoins() replaces the stored crystals with a new draw. If the draws are even, the
        // chance that 600 of them miss one given value out of 49 is about four in a million, so
        // both ends of the range can be expected to turn up.
        for (int i = 0; i < 600; ++i) {
            ui().addCoins(1);
            seen.insert(f.store->getInt(keys::kFightCrystalsCount));
        }
        // A set is kept in order, so its first entry is the smallest draw and its last the
        // largest. Adding the draws up would soon pass the band's most.
        EXPECT_EQ(*seen.begin(), 1) << "level " << c.level;
        EXPECT_EQ(*seen.rbegin(), c.most) << "level " << c.level << ": a draw, never a sum";
    }
}

// The second panel opens without closing the first, and the continue must clear both.
TEST_F(FightScreenControllerTest, DefeatPanelsAndTheContinue) {
    enterArena(1);
    ui().showLoss();
    EXPECT_TRUE(ui().lossPanel->activeSelf());
    EXPECT_TRUE(ui().hud->activeSelf()) << "the HUD stays";
    ui().showNoEnergy();
    EXPECT_TRUE(ui().noEnergyPanel->activeSelf());
    // Switched off by hand, so the last check proves that hideNoEnergy() brings the HUD back and
    // did not just find it on.
    ui().hud->setActive(false);
    ui().hideNoEnergy();
    EXPECT_FALSE(ui().lossPanel->activeSelf());
    EXPECT_FALSE(ui().noEnergyPanel->activeSelf());
    EXPECT_TRUE(ui().hud->activeSelf());
}

TEST_F(FightScreenControllerTest, RestartFightsTheStoredLevelInItsOwnArena) {
    struct Case {
        int storedLevel, fromArena;
        const char* loads;
    };
    // The pairs 9 and 10, 25 and 26, 75 and 76 straddle the bounds between arenas. Levels 0 and
    // 112 lie outside the 111 there are, and then the fight restarts in the arena it was in.
    const Case cases[] = {{1, 1, "arena1"},   {9, 1, "arena1"},  {10, 1, "arena2"}, {25, 2, "arena2"},
                          {26, 1, "arena3"},  {51, 1, "arena4"}, {75, 4, "arena4"}, {76, 1, "arena5"},
                          {111, 5, "arena5"}, {0, 3, "arena3"},  {112, 4, "arena4"}};
    for (const Case& c : cases) {
        f.store->setInt(keys::kArenaLevelNumber, c.storedLevel);
        enterArena(c.fromArena);
        ui().restart();
        f.frame();
        EXPECT_EQ(f.scene().name(), c.loads) << "level " << c.storedLevel << " from arena " << c.fromArena;
    }
}

TEST_F(FightScreenControllerTest, EveryExitResetsTheFightsProgramWideState) {
    // The exits are called by name through callOperation(), which must return true, so a name the
    // controller does not know stops the test.
    for (const char* exit : {"Restart", "NoThanks", "NextButton"}) {
        f.store->setInt(keys::kArenaLevelNumber, 4);
        enterArena(1);
        f.engine.values().get<gb::game::FightTotals>().enemiesCount = 5;
        f.engine.values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon = true;
        // Slow motion and a finer physics step, as if the player left in the middle of an effect.
        // Left in place, they would slow the next scene too.
        f.engine.time().setTimeScale(0.05f);
        f.engine.time().setFixedDeltaTime(0.001f);
        ASSERT_TRUE(ui().callOperation(exit));
        // Read before the next frame, while the old scene is still current, so the reset must be
        // done by the exit itself and not by the scene that follows.
        EXPECT_EQ(f.engine.values().get<gb::game::FightTotals>().enemiesCount, 0) << exit;
        EXPECT_EQ(f.engine.time().timeScale(), 1.0f) << exit;
        EXPECT_EQ(f.engine.time().fixedDeltaTime(), gb::Time::kBaseFixedDeltaTime) << exit;
        EXPECT_FALSE(f.engine.values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon) << exit;
        f.frame();
        EXPECT_EQ(f.scene().name(), std::string(exit) == "Restart" ? "arena1" : "garage") << exit;
    }
}

}  // namespace
