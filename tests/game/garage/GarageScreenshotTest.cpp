#include "app/GameApp.h"
#include "engine/platform/DeviceServices.h"
#include "engine/render/Renderer.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightEnergy.h"
#include "tests/support/OnScreenGame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

// The garage on screen with real GL (SDL's offscreen driver on Mesa's software renderer), driven through its
// buttons as a player would: the first screen, the menu, a catalog, an upgrade panel and the level map. With
// GEARBRAWL_GARAGE_SHOTS set to a folder the pictures are kept there (docs/screenshots are made this way).
namespace {

using GarageOnScreen = gb::test::OnScreenGame;

// A player some way in: coins to spend, seven levels played, a part bought.
void seedProgress(gb::ProgressStore& store) {
    namespace keys = gb::keys;
    store.setInt(keys::kGlobalCoinsCount, 1250);
    store.setInt(keys::kGlobalCrystalsCount, 38);
    const int stars[] = {3, 3, 2, 3, 1, 2, 2};
    for (int l = 1; l <= 7; ++l) store.setInt(keys::numbered(keys::kArenaLevelNumber, l), stars[l - 1]);
    store.setInt(keys::numbered(keys::kHeadPrefs, 0), 1);
    store.setInt(keys::numbered(keys::kHeadPrefs, 2), 11);
    store.setInt(keys::kActiveHead, 2);
    store.setInt(keys::numbered(keys::kHeadHealthType, 3), 2);
    store.setInt(keys::kEnergy, 8);
    // The app runs on the system clock: the last unit came back three and a half minutes ago.
    const gb::LocalDateTime now = gb::SystemDeviceServices().now();
    store.setString(keys::kLastEnergyTime, gb::game::FightEnergy::formatStoredTime(
                                               gb::LocalDateTime::fromTicks(now.ticks() - 2'100'000'000LL)));
}

void tour(int width, int height, const std::string& suffix) {
    gb::test::TempDir dir;
    {
        // The progress a player brings along, written before the garage opens.
        gb::Log log(gb::LogLevel::Off);
        auto store = gb::ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); });
        seedProgress(*store);
    }
    GarageOnScreen g(dir, width, height);
    ASSERT_TRUE(g.init()) << "no window could be opened";
    g.settle(40);
    g.shot("garage-first" + suffix + ".png");
    g.click(g.find("FirstButton"));
    g.settle(80);
    g.shot("garage-menu" + suffix + ".png");
    gb::GameObject* fight = g.find("FightButton");
    ASSERT_TRUE(fight && fight->activeInHierarchy());
    const gb::UiRect fr = g.rect(fight);
    EXPECT_GT(fr.x, width * 0.5f);
    EXPECT_LE(fr.right(), width);
    EXPECT_LE(fr.bottom(), height);

    g.click(g.find("HeadButton"));
    g.settle(50);
    g.click(g.findUnder("HEADSCatalog", "Window/Right"));
    g.settle(30);
    g.shot("garage-catalog" + suffix + ".png");
    gb::GameObject* catalog = g.find("HEADSCatalog");
    ASSERT_TRUE(catalog && catalog->activeInHierarchy());
    const gb::UiRect cr = g.rect(catalog);
    EXPECT_GE(cr.x, 0.0f);
    EXPECT_LE(cr.right(), width + 0.5f) << "the catalog is cut off";

    g.click(g.findUnder("HEADSCatalog", "Window/Items/Card2/Active/Upgrade"));
    g.settle(30);
    g.shot("garage-upgrade" + suffix + ".png");
    gb::GameObject* upgrades = g.find("Upgrades0_2");
    ASSERT_TRUE(upgrades && upgrades->activeInHierarchy());
    g.click(upgrades->findChild("Card/Close"));
    g.click(g.findUnder("HEADSCatalog", "Back"));
    g.settle(30);

    g.click(fight);
    g.frames(50);
    g.shot("garage-map" + suffix + ".png");
    gb::GameObject* level1 = g.find("Level1");
    ASSERT_NE(level1, nullptr);
    const gb::UiRect lr = g.rect(level1);
    EXPECT_GE(lr.x, 0.0f);
    EXPECT_GE(lr.y, 0.0f);
    EXPECT_LE(lr.right(), width);
    EXPECT_LE(lr.bottom(), height);
    EXPECT_GE(lr.width, 96.0f * width / 1920.0f) << "a level button smaller than a finger";

    // Back from a won fight on level 8: the result panel over the map, its stars popping in.
    g.returnFromWonFight(8, 3, 185, 6);
    g.frames(1);
    g.frames(g.keeping() ? 120 : 10);
    g.shot("garage-result" + suffix + ".png");
    gb::GameObject* collect = g.findUnder("ViktoryPanel", "Card/Collect");
    ASSERT_TRUE(collect && collect->activeInHierarchy());
    const gb::UiRect rr = g.rect(collect);
    EXPECT_GE(rr.y, 0.0f);
    EXPECT_LE(rr.bottom(), height);
}

TEST(GarageScreenshotTest, TheGarageTourStaysOnScreenAt720p) {
    tour(1280, 720, "");
}

TEST(GarageScreenshotTest, TheGarageTourStaysOnScreenAt1080p) {
    if (!std::getenv("GEARBRAWL_GARAGE_SHOTS")) GTEST_SKIP() << "only when keeping pictures";
    tour(1920, 1080, "-1080p");
}

}  // namespace
