/*
 * Plays one player's progress from the intro through a won level to a bought and upgraded head,
 * then opens the same data directory in a second Process and reads everything back. Most steps tap
 * objects on the screen, with waits between them, and the results are checked in the store and in
 * the shown texts. Each step spends or needs what the one before left behind, so they cannot be
 * reordered: the coins go 0, 260, 140, 75.
 */
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/DeviceServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"
#include "engine/ui/Text.h"
#include "game/flow/ArenaExit.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "scenes/GameScenes.h"
#include "tests/game/GameHarness.h"
#include "tests/game/garage/GarageProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace gb::test {
namespace {

using Process = GarageProcess;

TEST(GarageLoopTest, FreshStartToAFightAndBackToAStrongerRobotSurvivesARestart) {
    TempDir dir;
    {
        // This Process lives only inside the block, so the first run has ended before the second
        // one opens the same directory. The directory is declared outside and outlasts both.
        Process p(dir.path());
        p.engine.loadScene(game::scene::kIntro);
        p.seconds(0.2);
        p.tap(p.find("SkipButton"));
        p.frame();
        ASSERT_EQ(p.sceneName(), "garage");
        p.frame();
        EXPECT_EQ(p.text("EnergyPanel", "Count"), "10/10");
        EXPECT_EQ(p.text("CoinsPanel", "Coins/Value"), "0");

        // Menu, then the level map.
        p.tap(p.find("FirstButton"));
        p.seconds(0.3);
        p.tap(p.find("FightButton"));
        p.seconds(0.6);
        EXPECT_TRUE(p.interactable("Level1"));
        EXPECT_FALSE(p.interactable("Level2"));

        // Level 1: one unit of energy, the level number, a clean slate for the fight, the arena.
        p.tap(p.find("Level1"));
        // A fresh store shows 10/10 energy, and starting the level takes one unit at once, before
        // the fight has any result.
        EXPECT_EQ(p.store->getInt(keys::kEnergy), 9);
        EXPECT_EQ(p.store->getInt(keys::kArenaLevelNumber), 1);
        // The results of a fight must be absent here, not merely zero.
        EXPECT_FALSE(p.store->hasKey(keys::kStarsCount));
        EXPECT_FALSE(p.store->hasKey(keys::kFightCoinsCount));
        ASSERT_EQ(p.analytics.events, std::vector<std::string>{"Arena_1/Lvl_1"});
        ASSERT_EQ(p.sceneName(), "arena1");

        // The fight wins three stars and 260 coins and leaves for the garage.
        p.store->setInt(keys::kStarsCount, 3);
        // The fight is not played: the test writes the results a fight would leave. This has to
        // come after the tap on Level1, which clears the stars and coins.
        p.store->setInt(keys::kFightCoinsCount, 260);
        p.store->setInt(keys::kFightCrystalsCount, 6);
        game::leaveArena(p.engine, game::scene::kGarage);
        p.frame();
        ASSERT_EQ(p.sceneName(), "garage");
        // The numbered key holds the stars won on level 1, while the plain key of the same name
        // held the number of the chosen level above.
        EXPECT_EQ(p.store->getInt(keys::numbered(keys::kArenaLevelNumber, 1)), 3);
        GameObject* victory = p.find("ViktoryPanel");
        ASSERT_TRUE(victory->activeSelf());
        // Stars are counted from 0 and appear over time, so the third one is checked only after a
        // wait.
        p.seconds(1.7);
        EXPECT_TRUE(victory->findChild("Card/Star2")->activeSelf()) << "the third star popped in";
        EXPECT_EQ(p.text("ViktoryPanel", "Card/Rewards/Coins/Value"), "260");
        p.tap(p.find("ViktoryPanel", "Card/Collect"));
        EXPECT_FALSE(victory->activeSelf());
        EXPECT_EQ(p.store->getInt(keys::kGlobalCoinsCount), 260);
        EXPECT_EQ(p.store->getInt(keys::kGlobalCrystalsCount), 6);
        p.seconds(1.5);
        EXPECT_TRUE(p.interactable("Level2")) << "level 2 opened with the collect";
        // The star just won shows as NewStar2; the second run finds it as Star2.
        EXPECT_TRUE(p.find("Level1")->findChild("NewStar2")->activeSelf());

        // Back in the menu: buy head 1 and raise its health.
        p.tap(p.find("HomeButton"));
        p.seconds(0.5);
        p.tap(p.find("HeadButton"));
        p.seconds(0.5);
        p.tap(p.find("HEADSCatalog", "Window/Items/Card1/Buy"));
        // Head 1 costs 120: 260 - 120 = 140. Buying also fits it, so its state becomes 11, and
        // head 0 falls back from fitted to 1, still owned.
        EXPECT_EQ(p.store->getInt(keys::kGlobalCoinsCount), 140);
        EXPECT_EQ(p.store->getInt(keys::numbered(keys::kHeadPrefs, 1)), 11);
        EXPECT_EQ(p.store->getInt(keys::numbered(keys::kHeadPrefs, 0)), 1);
        EXPECT_EQ(p.store->getInt(keys::kActiveHead), 1);
        p.tap(p.find("HEADSCatalog", "Window/Items/Card1/Active/Upgrade"));
        p.seconds(0.3);
        GameObject* upgrades = p.find("Upgrades0_1");
        ASSERT_TRUE(upgrades->activeSelf());
        // The panel name counts heads from 0 but the health key counts from 1, so head 1 has panel
        // Upgrades0_1 and key number 2. Its level is already 1 before anything is bought.
        EXPECT_EQ(p.store->getInt(keys::numbered(keys::kHeadHealthType, 2)), 1);
        p.tap(upgrades->findChild("Card/HeadHealthType2/Buy"));
        EXPECT_EQ(p.store->getInt(keys::numbered(keys::kHeadHealthType, 2)), 2);
        // The step to level 2 costs 65: 140 - 65 = 75.
        EXPECT_EQ(p.store->getInt(keys::kGlobalCoinsCount), 75);
        EXPECT_EQ(p.text("Upgrades0_1", "Card/HeadHealthType2/Value"), "8");
        // Too few coins for the next level: the "not enough" panel comes up over the upgrades and closes.
        p.tap(upgrades->findChild("Card/HeadHealthType2/Buy"));
        // The refused purchase leaves the level at 2. The coins are not read here, but the second
        // run still finds 75, so nothing was taken.
        EXPECT_EQ(p.store->getInt(keys::numbered(keys::kHeadHealthType, 2)), 2);
        p.seconds(0.3);
        p.tap(p.find("NotEnoughPanel", "Card/OK"));
        EXPECT_FALSE(p.find("NotEnoughPanel")->activeSelf());
        p.tap(upgrades->findChild("Card/Close"));
        p.tap(p.find("HEADSCatalog", "Back"));
        p.seconds(0.3);
    }
    {
        // The next run of the program on the same data finds everything as it was left.
        Process p(dir.path());
        p.engine.loadScene(game::scene::kIntro);
        p.seconds(0.1);
        ASSERT_EQ(p.sceneName(), "garage") << "a player who finished level 1 skips the intro";
        p.seconds(0.2);
        EXPECT_EQ(p.text("CoinsPanel", "Coins/Value"), "75");
        EXPECT_EQ(p.text("CoinsPanel", "Crystals/Value"), "6");
        EXPECT_EQ(p.text("EnergyPanel", "Count"), "9/10");
        EXPECT_EQ(p.store->getInt(keys::kActiveHead), 1);
        EXPECT_EQ(p.store->getInt(keys::numbered(keys::kHeadHealthType, 2)), 2);
        // Checked through the whole hierarchy, because a head that is switched on under a hidden
        // parent would not be seen.
        EXPECT_TRUE(p.find("Head1")->activeInHierarchy()) << "the bought head stands on the robot";
        EXPECT_FALSE(p.find("Head0")->activeInHierarchy());
        EXPECT_TRUE(p.interactable("Level2"));
        EXPECT_TRUE(p.find("Level1")->findChild("Star2")->activeSelf());
        for (GameObject* panel : {p.find("ViktoryPanel"), p.find("NotFinishedPanel"), p.find("FailedPanel")})
            EXPECT_FALSE(panel->activeSelf()) << "no result to show in a new run";
    }
}

}  // namespace
}  // namespace gb::test
