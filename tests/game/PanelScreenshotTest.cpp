#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"
#include "tests/support/OnScreenGame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The settings panel with its controls card, and the level map after UNLOCK was pressed too early, on screen
// with real GL. With GEARBRAWL_GARAGE_SHOTS set to a folder the pictures are kept there (docs/screenshots).
namespace gb::test {
namespace {

void tour(int width, int height, const std::string& suffix) {
    TempDir dir;
    {
        Log log(LogLevel::Off);
        auto store = ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); });
        store->setInt(keys::kGlobalCoinsCount, 1250);
        const int stars[] = {3, 3, 2, 3, 2};
        for (int l = 1; l <= 5; ++l) store->setInt(keys::numbered(keys::kArenaLevelNumber, l), stars[l - 1]);
        store->setInt(keys::kEnergy, 8);
    }
    OnScreenGame g(dir, width, height);
    ASSERT_TRUE(g.init()) << "no window could be opened";
    g.settle(40);
    g.click(g.find("FirstButton"));
    g.settle(80);
    g.click(g.find("SettingsButton"));
    g.settle(40);
    g.shot("settings-panel" + suffix + ".png");
    GameObject* row = g.findUnder("SettingsPanel", "Card/Controls/Row0/Keys");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->getComponent<ui::Text>()->text.empty());
    g.click(g.findUnder("SettingsPanel", "Card/Close"));
    g.click(g.find("FightButton"));
    g.settle(60);
    g.click(g.findUnder("Gate2", "Unlock"));
    g.settle(20);
    g.shot("map-unlock-refused" + suffix + ".png");
    EXPECT_EQ(g.findUnder("Gate2", "Refusal")->getComponent<ui::Text>()->text, "Needs 15 ★\nyou have 13");
}

TEST(PanelScreenshotTest, TheSettingsPanelAndTheRefusedUnlockAt720p) {
    tour(1280, 720, "");
}

TEST(PanelScreenshotTest, TheSettingsPanelAndTheRefusedUnlockAt1080p) {
    if (!std::getenv("GEARBRAWL_GARAGE_SHOTS")) GTEST_SKIP() << "only when keeping pictures";
    tour(1920, 1080, "-1080p");
}

}  // namespace
}  // namespace gb::test
