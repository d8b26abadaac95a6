#include "app/GameApp.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "tests/support/OnScreenGame.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextContrast.h"

#include <gtest/gtest.h>

#include <string>

// Every text of the garage, read from the pixels on screen: the first screen, the menu, each of the eight
// catalogs, an upgrade panel, the "not enough" box, the level map and the result of a fight, each letter
// against what lies right behind it. With GEARBRAWL_CATALOG_SHOTS set to a folder, a picture of each catalog
// is kept there (docs/screenshots/catalog-<kind>.png are made this way).
namespace {

using gb::test::OnScreenGame;

struct Category {
    const char* button;
    const char* catalog;
    const char* kind;
};
constexpr Category kCategories[8] = {
    {"HeadButton", "HEADSCatalog", "head"},
    {"BodyButton", "BODIESCatalog", "body"},
    {"ArmsButton", "ARMSCatalog", "arms"},
    {"LegsButton", "LEGSCatalog", "legs"},
    {"WeaponButton", "HAND WEAPONSCatalog", "hand-weapon"},
    {"ShoulderButton", "SHOULDER WEAPONSCatalog", "shoulder-weapon"},
    {"BatteryButton", "BATTERIESCatalog", "battery"},
    {"ShieldButton", "SHIELDCatalog", "shield"},
};

// A player some way in: coins and crystals for some parts and not others (so prices show both ways),
// levels played, a head bought.
void seedProgress(gb::ProgressStore& store) {
    namespace keys = gb::keys;
    store.setInt(keys::kGlobalCoinsCount, 600);
    store.setInt(keys::kGlobalCrystalsCount, 80);
    for (int l = 1; l <= 7; ++l) store.setInt(keys::numbered(keys::kArenaLevelNumber, l), 1 + l % 3);
    store.setInt(keys::numbered(keys::kHeadPrefs, 0), 1);
    store.setInt(keys::numbered(keys::kHeadPrefs, 2), 11);
    store.setInt(keys::kActiveHead, 2);
    store.setInt(keys::kEnergy, 8);
}

class GarageReadableText : public ::testing::Test {
protected:
    void open(int width, int height) {
        {
            gb::Log log(gb::LogLevel::Off);
            auto store =
                gb::ProgressStore::open(dir_.path(), log, [] { return std::string("20260101-120000"); });
            seedProgress(*store);
        }
        game_ = std::make_unique<OnScreenGame>(dir_, width, height, "garage", "GEARBRAWL_CATALOG_SHOTS");
        ASSERT_TRUE(game_->init()) << "no window could be opened";
        game_->frames(12);
    }
    /// Every text on screen now must read; `moment` names the place in the tour.
    void expectReadable(const std::string& moment) {
        EXPECT_GT(gb::test::expectReadableTexts(*game_->app, moment), 0) << moment << ": no text was read";
    }
    /// The eight catalogs one after another, each read and (when kept) pictured.
    void tourCatalogs(const std::string& suffix) {
        OnScreenGame& g = *game_;
        for (const Category& c : kCategories) {
            g.click(g.find(c.button));
            g.frames(g.keeping() ? 90 : 16);
            g.shot(std::string("catalog-") + c.kind + suffix + ".png");
            expectReadable(std::string(c.kind) + " catalog" + suffix);
            g.click(g.findUnder(c.catalog, "Back"));
            g.frames(2);
        }
    }
    gb::test::TempDir dir_;
    std::unique_ptr<OnScreenGame> game_;
};

TEST_F(GarageReadableText, EveryTextOfTheGarageReadsAt720p) {
    open(1280, 720);
    OnScreenGame& g = *game_;
    expectReadable("first screen");
    g.click(g.find("FirstButton"));
    g.frames(16);
    expectReadable("menu");
    tourCatalogs("");

    // A part the player cannot pay for: the box that says so, over the catalog.
    g.click(g.find("HeadButton"));
    g.frames(16);
    g.click(g.findUnder("HEADSCatalog", "Window/Items/Card4/Buy"));
    g.frames(16);
    ASSERT_TRUE(g.find("NotEnoughPanel")->activeInHierarchy());
    expectReadable("not enough box");
    g.click(g.findUnder("NotEnoughPanel", "Card/OK"));
    g.click(g.findUnder("HEADSCatalog", "Window/Items/Card2/Active/Upgrade"));
    g.frames(16);
    expectReadable("upgrade panel");
    g.click(g.find("Upgrades0_2")->findChild("Card/Close"));
    g.click(g.findUnder("HEADSCatalog", "Back"));
    g.frames(2);

    g.click(g.find("FightButton"));
    g.frames(40);
    expectReadable("level map");

    // Back from a won fight on level 8: its result over the map.
    g.returnFromWonFight(8, 3, 185, 6);
    g.frames(60);
    ASSERT_TRUE(g.find("ViktoryPanel")->activeInHierarchy());
    expectReadable("victory result");
}

TEST_F(GarageReadableText, TheCatalogsReadAt1080p) {
    open(1920, 1080);
    game_->click(game_->find("FirstButton"));
    game_->frames(16);
    tourCatalogs("-1080p");
}

}  // namespace
