#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"
#include "tests/support/OnScreenGame.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextContrast.h"

#include <gtest/gtest.h>

#include <string>

// The hand weapons' catalog paged on to the guns, on screen with real GL: every gun card tells its damage,
// its rounds and its shots a second, and every word reads. With GEARBRAWL_GARAGE_SHOTS set to a folder the
// picture is kept there (docs/screenshots/garage-guns.png).
namespace gb::test {
namespace {

TEST(GunCardsScreenshotTest, TheGunCardsShowTheirFireRateAndRead) {
    TempDir dir;
    {
        Log log(LogLevel::Off);
        auto store = ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); });
        store->setInt(keys::kGlobalCoinsCount, 900);
        store->setInt(keys::kGlobalCrystalsCount, 40);
        store->setInt(keys::kEnergy, 8);
        // The first gun bought and fitted, the second bought: their cards say so under the three figures.
        store->setInt(keys::numbered(keys::kWeaponsPrefs, 7), 11);
        store->setInt(keys::numbered(keys::kWeaponsPrefs, 8), 1);
        store->setInt(keys::kActiveWeapon, 7);
    }
    OnScreenGame g(dir, 1280, 720);
    ASSERT_TRUE(g.init()) << "no window could be opened";
    g.settle(40);
    g.click(g.find("FirstButton"));
    g.settle(80);
    g.click(g.find("WeaponButton"));
    g.settle(60);
    GameObject* firstGun = g.findUnder("HAND WEAPONSCatalog", "Window/Items/Card7");
    ASSERT_NE(firstGun, nullptr);
    for (int i = 0;
         i < 14 && !(firstGun->activeInHierarchy() &&
                     !g.findUnder("HAND WEAPONSCatalog", "Window/Items/Card6")->activeInHierarchy());
         ++i)
        g.click(g.findUnder("HAND WEAPONSCatalog", "Window/Right"));
    g.settle(40);
    ASSERT_TRUE(firstGun->activeInHierarchy()) << "the catalog pages on to the guns";
    g.shot("garage-guns.png");
    for (int gun = 7; gun <= 11; ++gun) {
        GameObject* card = g.findUnder("HAND WEAPONSCatalog", "Window/Items/Card" + std::to_string(gun));
        ASSERT_TRUE(card && card->activeInHierarchy()) << "gun " << gun;
        GameObject* rate = card->findChild("Stat2/Value");
        ASSERT_NE(rate, nullptr) << "gun " << gun << " has no third line";
        EXPECT_TRUE(rate->getComponent<ui::Text>()->text.ends_with(" shots/s")) << "gun " << gun;
    }
    EXPECT_GT(expectReadableTexts(*g.app, "the guns' catalog"), 0);
}

}  // namespace
}  // namespace gb::test
