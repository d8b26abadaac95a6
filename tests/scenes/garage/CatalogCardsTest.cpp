#include "engine/core/Scene.h"
#include "engine/ui/Element.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneIndex.h"
#include "game/garage/CatalogPanel.h"
#include "game/garage/Economy.h"
#include "game/garage/ShopItem.h"
#include "scenes/GarageScene.h"
#include "tests/game/garage/GarageProcess.h"
#include "tests/support/GarageCatalogs.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

// A catalog builds its cards the first time the player opens it. The player must not see it: opened in the
// real garage, each catalog shows the cards, frame and arrows it showed when every card was built with the
// garage, in the same places and drawing order, and its cards and upgrade panels work as before.
namespace gb::test {
namespace {

using Category = gb::test::GarageCatalog;
constexpr const auto& kCategories = gb::test::kGarageCatalogs;

/// What the interface shows: every shown element under the garage's screen, in drawing order, with its
/// place on the screen and its words.
std::vector<std::string> shown(const GameObject& object, const std::string& path = "") {
    std::vector<std::string> out;
    if (!object.activeInHierarchy()) return out;
    const std::string here = path + "/" + object.name();
    if (const auto* e = object.getComponent<ui::Element>()) {
        const UiRect r = e->pixelRect();
        std::string line = here + " " + std::to_string(roundToInt(r.x)) + "," +
                           std::to_string(roundToInt(r.y)) + " " + std::to_string(roundToInt(r.width)) + "x" +
                           std::to_string(roundToInt(r.height));
        if (const auto* t = object.getComponent<ui::Text>()) line += " '" + t->text + "'";
        out.push_back(line);
    }
    for (const GameObject* child : object.children()) {
        auto more = shown(*child, here);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

/// The garage from its start (the robot a fresh store holds), on to an open catalog; with `everyCard`, every
/// card is built with the garage, as it once was.
struct OpenedGarage {
    TempDir dir;
    GarageProcess p{dir.path()};

    OpenedGarage(const Category& c, bool everyCard) {
        p.engine.loadScene(game::scene::kGarage);
        if (everyCard) scenes::buildEveryCatalogCard(*p.engine.currentScene());
        p.frame();
        p.tap(p.find("FirstButton"));
        p.seconds(0.3);
        p.tap(p.find(c.button));
        p.seconds(0.6);
    }
    GameObject& screen() { return *p.find("GarageInterface"); }
};

/// The previews of the open catalog shown on the garage's robot, by their place in the catalog's list.
std::vector<int> shownPreviews(const GarageProcess& p, const Category& c) {
    std::vector<int> out;
    auto* panel = p.find(c.catalog)->getComponent<game::CatalogPanel>();
    const std::vector<GameObject*> previews = panel->previews();
    for (std::size_t i = 0; i < previews.size(); ++i)
        if (previews[i]->activeInHierarchy()) out.push_back(static_cast<int>(i));
    return out;
}

class CatalogCards : public ::testing::TestWithParam<Category> {};

TEST_P(CatalogCards, OpeningTheCatalogShowsItsCardsAsWhenTheyWereBuiltWithTheGarage) {
    const Category c = GetParam();
    TempDir startDir;
    {
        GarageProcess start(startDir.path());
        start.engine.loadScene(game::scene::kGarage);
        start.frame();
        EXPECT_EQ(start.find(c.catalog)->findDescendant("Card0"), nullptr) << "built before it was opened";
    }

    OpenedGarage late(c, false), early(c, true);
    GameObject* catalog = late.p.find(c.catalog);
    ASSERT_NE(catalog, nullptr);
    ASSERT_TRUE(catalog->activeInHierarchy());
    const auto* panel = catalog->getComponent<game::CatalogPanel>();
    ASSERT_NE(panel, nullptr);

    // The cards of the row the frame is on, each with its model's name.
    const int models = game::Economy::kModelCounts[c.index];
    const int visible = std::min(models, game::CatalogPanel::kVisibleCards);
    int cardsShown = 0;
    for (int m = 0; m < models; ++m) {
        GameObject* card = catalog->findDescendant("Card" + std::to_string(m));
        ASSERT_NE(card, nullptr) << "card " << m;
        if (!card->activeInHierarchy()) continue;
        ++cardsShown;
        const auto* name = card->findChild("Name")->getComponent<ui::Text>();
        EXPECT_FALSE(name->text.empty()) << "card " << m;
    }
    EXPECT_EQ(cardsShown, visible);

    // Everything on the screen stands where it stood, in the same order, saying the same, and the robot
    // wears the same previews.
    const std::vector<std::string> lateView = shown(late.screen()), earlyView = shown(early.screen());
    EXPECT_EQ(lateView, earlyView);
    EXPECT_EQ(shownPreviews(late.p, c), shownPreviews(early.p, c));
    EXPECT_FALSE(shownPreviews(late.p, c).empty()) << "the opened catalog shows no part on the robot";
    EXPECT_TRUE(std::any_of(lateView.begin(), lateView.end(),
                            [](const std::string& line) { return line.find("/Card") != std::string::npos; }));
}

TEST(CatalogCardsTest, AnUpgradePanelBuiltLateOpensUnderTheNotEnoughPanel) {
    // The fitted head's upgrade panel, opened from its card in a catalog opened after the garage started:
    // a row the player cannot pay opens the "not enough" panel over it, and that panel takes the taps.
    OpenedGarage g(kCategories[0], false);
    GameObject* upgrades = g.p.find("Upgrades0_0");
    ASSERT_NE(upgrades, nullptr);
    g.p.tap(g.p.find(kCategories[0].catalog)->findDescendant("Card0")->findChild("Active/Upgrade"));
    g.p.seconds(0.5);
    ASSERT_TRUE(upgrades->activeInHierarchy());
    // A fresh store holds no coins.
    g.p.tap(upgrades->findChild("Card/HeadHealthType1/Buy"));
    GameObject* notEnough = g.p.find("NotEnoughPanel");
    ASSERT_NE(notEnough, nullptr);
    ASSERT_TRUE(notEnough->activeInHierarchy());
    const auto& siblings = g.screen().children();
    const auto at = [&](const GameObject* o) { return std::find(siblings.begin(), siblings.end(), o); };
    EXPECT_LT(at(upgrades), at(notEnough)) << "the upgrade panel is drawn over the panel it opens";
    EXPECT_LT(at(upgrades), at(g.p.find("SettingsPanel")));
    g.p.tap(notEnough->findChild("Card/OK"));
    EXPECT_FALSE(notEnough->activeInHierarchy()) << "its OK did not take the tap";
    EXPECT_TRUE(upgrades->activeInHierarchy());
}

TEST(CatalogCardsTest, AFreshGarageWritesEveryModelsStateAsItsCardsDid) {
    // The garage's robot shows the starting parts solid only when their states say "fitted": the states
    // are in the store from the garage's first frame, whether or not a catalog was opened.
    TempDir lateDir, earlyDir;
    GarageProcess late(lateDir.path()), early(earlyDir.path());
    late.engine.loadScene(game::scene::kGarage);
    early.engine.loadScene(game::scene::kGarage);
    scenes::buildEveryCatalogCard(*early.engine.currentScene());
    late.frame();
    early.frame();
    for (int c = 0; c < 8; ++c)
        for (int m = 0; m < game::Economy::kModelCounts[c]; ++m) {
            const std::string prefix = game::ShopItem::categoryPrefixes()[static_cast<std::size_t>(c)];
            const std::string key = c == 7 ? prefix : prefix + std::to_string(m);
            SCOPED_TRACE(key);
            ASSERT_EQ(late.store->hasKey(key), early.store->hasKey(key));
            EXPECT_EQ(late.store->getInt(key), early.store->getInt(key));
        }
    EXPECT_EQ(late.store->getInt("HeadPrefs0"), game::ShopItem::kActive);
}

INSTANTIATE_TEST_SUITE_P(EachCategory, CatalogCards, ::testing::ValuesIn(kCategories), PrintedName());

}  // namespace
}  // namespace gb::test
