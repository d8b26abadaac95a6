#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudio.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelTable.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SaveNotice.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "tests/game/PanelGame.h"
#include "tests/support/PanelLayoutCheck.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

// Every panel of the garage and the fight, opened as a player opens it and laid out at 1280 x 720 and
// 1920 x 1080, with no two usable buttons overlapping and no text covered or out of its box; and the rules
// of the boxes on the real garage: one box at a time, nothing under a box reachable.
namespace gb::test {
namespace {

const char* const kCategoryButtons[8] = {"HeadButton",   "BodyButton",     "ArmsButton",    "LegsButton",
                                         "WeaponButton", "ShoulderButton", "BatteryButton", "ShieldButton"};
const char* const kCatalogs[8] = {"HEADSCatalog",     "BODIESCatalog",       "ARMSCatalog",
                                  "LEGSCatalog",      "HAND WEAPONSCatalog", "SHOULDER WEAPONSCatalog",
                                  "BATTERIESCatalog", "SHIELDCatalog"};

// A player some way in: coins, five levels played (13 stars, short of arena 2's 15), a head bought.
void seed(ProgressStore& store) {
    store.setInt(keys::kGlobalCoinsCount, 1250);
    store.setInt(keys::kGlobalCrystalsCount, 38);
    const int stars[] = {3, 3, 2, 3, 2};
    for (int l = 1; l <= 5; ++l) store.setInt(keys::numbered(keys::kArenaLevelNumber, l), stars[l - 1]);
    store.setInt(keys::numbered(keys::kHeadPrefs, 0), 1);
    store.setInt(keys::numbered(keys::kHeadPrefs, 2), 11);
    store.setInt(keys::kActiveHead, 2);
    store.setInt(keys::kEnergy, 8);
}

class PanelLayoutTest : public ::testing::TestWithParam<glm::vec2> {
protected:
    static void SetUpTestSuite() { fonts_ = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(fonts_->ok()) << fonts_->error();
        game_ = std::make_unique<PanelGame>(GetParam());
        seed(*game_->store);
    }
    PanelGame& g() { return *game_; }
    /// Checks the screens as they stand now, under the name of what is open.
    void check(const std::string& what) {
        PanelLayoutCheck checker(*fonts_);
        const glm::vec2 v = g().viewport;
        for (std::string& f : checker.faults(g().engine, v, fmt::format("{} at {}x{}", what, v.x, v.y)))
            faults_.push_back(std::move(f));
    }
    /// Every hidden panel straight under a screen (a box, an end panel, an upgrade panel) opened alone and
    /// checked, then hidden again.
    void checkEveryHiddenPanel(const std::string& scene) {
        std::vector<GameObject*> panels;
        for (ui::Screen* screen : g().engine.values().get<ui::ScreenList>().screens)
            for (GameObject* child : screen->gameObject().children()) {
                const auto* e = child->getComponent<ui::Element>();
                const std::string& name = child->name();
                const bool panel = (e && e->modal) || (name.size() > 5 && name.ends_with("Panel"));
                // The save notice's card lays itself out as it opens (its own tests look at it).
                if (!child->activeSelf() && panel && !screen->gameObject().getComponent<game::SaveNotice>())
                    panels.push_back(child);
            }
        ASSERT_FALSE(panels.empty());
        for (GameObject* panel : panels) {
            panel->setActive(true);
            g().steps(30);
            check(scene + ", " + panel->name());
            panel->setActive(false);
            g().step();
        }
    }
    void expectNoFaults() {
        std::string all;
        for (const std::string& f : faults_) all += "\n  " + f;
        EXPECT_TRUE(faults_.empty()) << faults_.size() << " layout faults:" << all;
    }

    static FontLibrary* fonts_;
    std::unique_ptr<PanelGame> game_;
    std::vector<std::string> faults_;
};

FontLibrary* PanelLayoutTest::fonts_ = nullptr;

TEST_P(PanelLayoutTest, EveryGaragePanelKeepsItsButtonsApartAndItsWordsInSight) {
    g().engine.loadScene(game::scene::kGarage);
    g().steps(60);
    check("the first screen");
    g().tap(g().find("FirstButton"));
    g().steps(90);
    check("the menu");
    for (int c = 0; c < 8; ++c) {
        g().tap(g().find(kCategoryButtons[c]));
        g().steps(60);
        check(std::string("the catalog ") + kCatalogs[c]);
        g().tap(g().find(kCatalogs[c], "Back"));
        g().steps(40);
    }
    g().tap(g().find("HeadButton"));
    g().steps(60);
    g().tap(g().find("HEADSCatalog", "Window/Right"));
    g().steps(30);
    g().tap(g().find("HEADSCatalog", "Window/Items/Card2/Active/Upgrade"));
    g().steps(40);
    check("the upgrade panel of head 2");
    g().tap(g().find("Upgrades0_2", "Card/Close"));
    g().tap(g().find("HEADSCatalog", "Back"));
    g().steps(40);
    g().tap(g().find("SettingsButton"));
    g().steps(40);
    check("the settings panel");
    g().tap(g().find("SettingsPanel", "Card/Close"));
    g().tap(g().find("FightButton"));
    g().steps(60);
    check("the level map");
    g().tap(g().find("Gate2", "Unlock"));
    g().steps(30);
    check("the level map with the unlock refused");
    checkEveryHiddenPanel("the garage");
    expectNoFaults();
}

TEST_P(PanelLayoutTest, TheIntroAndItsSettingsKeepTheirButtonsApartAndTheirWordsInSight) {
    g().engine.loadScene(game::scene::kIntro);
    g().steps(30);
    check("the intro");
    g().tap(g().find("SettingsButton"));
    g().steps(40);
    check("the intro's settings panel");
    expectNoFaults();
}

TEST_P(PanelLayoutTest, EveryResultPanelKeepsItsButtonsApartAndItsWordsInSight) {
    const std::pair<int, const char*> results[] = {{3, "victory"}, {2, "not finished"}, {0, "failed"}};
    for (const auto& [stars, name] : results) {
        g().store->setInt(keys::kArenaLevelNumber, 5);
        g().store->setInt(keys::kStarsCount, stars);
        g().store->setInt(keys::kFightCoinsCount, 185);
        g().store->setInt(keys::kFightCrystalsCount, 6);
        g().engine.values().get<game::GarageRunFlags>().fightStarted = true;
        g().engine.loadScene(game::scene::kGarage);
        g().steps(120);
        check(std::string("the result panel, ") + name);
    }
    expectNoFaults();
}

TEST_P(PanelLayoutTest, TheFightScreenAndItsPanelsKeepTheirButtonsApartAndTheirWordsInSight) {
    g().store->setInt(keys::kArenaLevelNumber, 1);
    g().engine.loadScene(game::scene::arena(1));
    g().steps(2);
    g().press(Key::Enter);
    g().steps(60);
    check("the fight screen");
    checkEveryHiddenPanel("the fight");
    expectNoFaults();
}

// A boss level with waves shows the boss's bar and the wave countdown together, and neither may hide the
// other's words.
TEST_P(PanelLayoutTest, ABossLevelWithWavesShowsTheBossBarAndTheCountdownApart) {
    g().store->setInt(keys::kArenaLevelNumber, 38);
    g().engine.loadScene(game::scene::arena(game::levels::arenaOfLevel(38)));
    g().steps(2);
    g().press(Key::Enter);
    g().steps(90);
    GameObject* bar = g().find("BossBar");
    ASSERT_TRUE(bar && bar->activeInHierarchy()) << "level 38 has a boss";
    check("a boss level with waves");
    expectNoFaults();
}

std::string sizeName(const ::testing::TestParamInfo<glm::vec2>& info) {
    return testName(fmt::format("{}x{}", info.param.x, info.param.y));
}

INSTANTIATE_TEST_SUITE_P(BothWindows, PanelLayoutTest,
                         ::testing::Values(glm::vec2(1280, 720), glm::vec2(1920, 1080)), sizeName);

}  // namespace
}  // namespace gb::test
