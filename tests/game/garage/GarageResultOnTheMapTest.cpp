// The real garage scene settling a fight's result: the level it opens on the map and the pay into the
// wallet, tapped through the interface as a player does it.

#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/DeviceServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/LevelResultPanel.h"
#include "scenes/GameScenes.h"
#include "tests/game/GameHarness.h"
#include "tests/game/garage/GarageProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace gb::test {
namespace {

constexpr int kMost = std::numeric_limits<std::int32_t>::max();

/// The garage process, back from a fight.
struct Garage : GarageProcess {
    using GarageProcess::GarageProcess;
    /// Opens the garage as it opens after a fight on `level` that left these keys.
    void returnFrom(int level, int stars, int coins, int crystals) {
        store->setInt(keys::kArenaLevelNumber, level);
        store->setInt(keys::kStarsCount, stars);
        store->setInt(keys::kFightCoinsCount, coins);
        store->setInt(keys::kFightCrystalsCount, crystals);
        engine.values().get<game::GarageRunFlags>().fightStarted = true;
        engine.loadScene(game::scene::kGarage);
        seconds(0.5);
    }
    bool open(int level) const {
        GameObject* button = find("Level" + std::to_string(level));
        return button->getComponent<ui::Button>()->interactable && !button->findChild("Lock")->activeSelf();
    }
};

// Levels 1 … 4 with three stars each: with level 9's three the total reaches arena 2's 15.
void earlierResults(ProgressStore& store) {
    for (int level = 1; level <= 4; ++level) store.setInt(keys::numbered(keys::kArenaLevelNumber, level), 3);
    for (int level = 5; level <= 8; ++level) store.setInt(keys::numbered(keys::kArenaLevelNumber, level), 0);
}

// Level 10 sits behind arena 2's gate. Collecting level 9's result opens it, whether the player unlocks
// arena 2 only after the collect (the result panel covers the map until then) or had unlocked it on an
// earlier visit; it stays open when the map is opened again and in the next run.
TEST(GarageResultOnTheMapTest, TheFirstLevelOfTheNextArenaOpensWithTheCollectBeforeOrAfterTheUnlock) {
    for (const bool unlockedBefore : {false, true}) {
        SCOPED_TRACE(unlockedBefore ? "arena 2 unlocked on an earlier visit" : "collect, then unlock");
        TempDir dir;
        {
            Garage g(dir.path());
            earlierResults(*g.store);
            if (unlockedBefore) g.store->setInt(keys::numbered(keys::kUnlockArena, 2), 1);
            g.returnFrom(9, 3, 40, 5);
            ASSERT_TRUE(g.find("ViktoryPanel")->activeSelf());
            g.tap(g.find("ViktoryPanel", "Card/Collect"));
            g.seconds(2.0);
            if (!unlockedBefore) {
                EXPECT_FALSE(g.find("Level10")->activeInHierarchy()) << "behind the gate";
                g.tap(g.find("Gate2", "Unlock"));
                g.seconds(1.5);
                ASSERT_EQ(g.store->getInt(keys::numbered(keys::kUnlockArena, 2)), 1);
            }
            g.seconds(1.2);  // the lock's own animation
            EXPECT_TRUE(g.find("Level10")->activeInHierarchy());
            EXPECT_TRUE(g.open(10)) << "level 9 has three stars";
            EXPECT_FALSE(g.open(11));

            // Back to the menu and onto the map again.
            g.tap(g.find("HomeButton"));
            g.seconds(0.5);
            g.tap(g.find("FightButton"));
            g.seconds(0.6);
            EXPECT_TRUE(g.open(10)) << "after reopening the map";
        }
        {
            Garage g(dir.path());
            g.engine.loadScene(game::scene::kGarage);
            g.seconds(0.5);
            EXPECT_TRUE(g.open(10)) << "in the next run";
            EXPECT_FALSE(g.open(11));
        }
    }
}

/// Gold stars a level's button shows, stored or arriving with the collect.
int goldStars(const Garage& g, int level) {
    int n = 0;
    GameObject* button = g.find("Level" + std::to_string(level));
    for (int s = 0; s < 3; ++s)
        n += button->findChild("Star" + std::to_string(s))->activeSelf() +
             button->findChild("NewStar" + std::to_string(s))->activeSelf();
    return n;
}

// Level 4 was won with three stars and level 5 with one; a replay of level 4 that is lost, or won with fewer
// stars, keeps level 4's three stars on the map and in the store, and levels 5 and 6 stay open, in this run
// and the next.
TEST(GarageResultOnTheMapTest, AWorseReplayOfAWonLevelKeepsItsStarsAndTheNextLevelOpen) {
    struct Replay {
        int stars;
        const char* panel;
    };
    for (const Replay r :
         {Replay{0, "FailedPanel"}, Replay{1, "NotFinishedPanel"}, Replay{2, "NotFinishedPanel"}}) {
        SCOPED_TRACE("replayed for " + std::to_string(r.stars) + " stars");
        TempDir dir;
        {
            Garage g(dir.path());
            for (int level = 1; level <= 4; ++level)
                g.store->setInt(keys::numbered(keys::kArenaLevelNumber, level), 3);
            g.store->setInt(keys::numbered(keys::kArenaLevelNumber, 5), 1);
            g.returnFrom(4, r.stars, 12, 1);
            EXPECT_EQ(g.store->getInt(keys::numbered(keys::kArenaLevelNumber, 4)), 3);
            ASSERT_TRUE(g.find(r.panel)->activeSelf());
            EXPECT_EQ(goldStars(g, 4), 3) << "the level's stars stay in sight behind the panel";
            g.tap(g.find(r.panel, "Card/Collect"));
            g.seconds(2.5);
            EXPECT_EQ(g.store->getInt(keys::numbered(keys::kArenaLevelNumber, 4)), 3);
            EXPECT_EQ(goldStars(g, 4), 3);
            EXPECT_TRUE(g.open(5));
            EXPECT_TRUE(g.open(6));
            EXPECT_FALSE(g.open(7));
            EXPECT_EQ(g.text("Gate2", "Stars/Count").substr(0, 3), "13/") << "the arena's star total stands";
        }
        {
            Garage g(dir.path());
            g.engine.loadScene(game::scene::kGarage);
            g.seconds(0.5);
            EXPECT_TRUE(g.open(5)) << "in the next run";
            EXPECT_EQ(goldStars(g, 4), 3);
        }
    }
}

// A wallet at the top of its range stays there: the fight's pay neither wraps it around nor is lost
// below the top.
TEST(GarageResultOnTheMapTest, APayIntoAFullWalletStopsAtTheTop) {
    TempDir dir;
    Garage g(dir.path());
    g.store->setInt(keys::kGlobalCoinsCount, kMost - 10);
    g.store->setInt(keys::kGlobalCrystalsCount, kMost);
    g.returnFrom(1, 3, 250, 7);
    g.tap(g.find("ViktoryPanel", "Card/Collect"));
    g.seconds(0.3);
    EXPECT_EQ(g.store->getInt(keys::kGlobalCoinsCount), kMost);
    EXPECT_EQ(g.store->getInt(keys::kGlobalCrystalsCount), kMost);
    EXPECT_EQ(g.text("CoinsPanel", "Coins/Value"), "2147483647");
    EXPECT_EQ(g.text("CoinsPanel", "Crystals/Value"), "2147483647");
}

TEST(GarageResultOnTheMapTest, DoublingAHugeResultStopsAtTheTop) {
    TempDir dir;
    Garage g(dir.path());
    g.returnFrom(2, 1, kMost - 1, kMost / 2 + 1);
    auto* result = findInScene<game::LevelResultPanel>(*g.engine.currentScene());
    ASSERT_NE(result, nullptr);
    result->doubleReward();  // the rewarded advert has been watched
    EXPECT_EQ(result->fightCoinsCount, kMost);
    EXPECT_EQ(result->fightCrystalsCount, kMost);
    EXPECT_EQ(g.text("NotFinishedPanel", "Card/Rewards/Coins/Value"), "2147483647");
    g.tap(g.find("NotFinishedPanel", "Card/Collect"));
    EXPECT_EQ(g.store->getInt(keys::kGlobalCoinsCount), kMost);
}

}  // namespace
}  // namespace gb::test
