#include "engine/core/ContentFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/CloseUpgradePanels.h"
#include "game/garage/Economy.h"
#include "game/garage/UpgradeItemController.h"
#include "tests/game/garage/GarageTestScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace gb::test {
namespace {

using game::UpgradeItemController;

struct UpgradeRow : GarageTestScene {
    UpgradeItemController* row = nullptr;
    GameObject* reward = nullptr;
    GameObject* panel = nullptr;
    // The row sits in a closed panel, as in the garage; opening the panel shows it.
    void make(int start, float factor, int price, float priceFactor) {
        load([&](Scene& s) {
            reward = &s.createObject("Reward");
            reward->setActive(false);
            panel = &s.createObject("UpgradePanel");
            panel->setActive(false);
            GameObject& o = s.createObject("Row", panel);
            row = &o.addComponent<UpgradeItemController>();
            row->_itemID = "HeadHealthType3";
            row->_startItemValue = start;
            row->_upgradeCoefficient = factor;
            row->_startPrice = price;
            row->_priceCoefficient = priceFactor;
            GameObject& buy = s.createObject("Buy", &o);
            row->_buyButton = &buy.addComponent<ui::Button>();
            row->_buyImage = &buy.addComponent<ui::Image>();
            row->_buyButtObj = &buy;
            row->_currentValueText = &s.createObject("Value", &o).addComponent<ui::Text>();
            row->_futureValueText = &s.createObject("Next", &o).addComponent<ui::Text>();
            row->_priceText = &s.createObject("Price", &o).addComponent<ui::Text>();
            for (int i = 0; i < 5; ++i) {
                GameObject& star = s.createObject("Star" + std::to_string(i), &o);
                star.setActive(false);
                row->_starsImages.push_back(&star);
            }
            row->_bonusRewardPanel = reward;
        });
    }
    void openPanel() {
        panel->setActive(true);
        frame();
    }
    int stars() const {
        int n = 0;
        for (auto* s : row->_starsImages) n += s->activeSelf();
        return n;
    }
};

TEST(GarageUpgradeTest, TheWorkedExampleRoundsEachStepHalvesToEven) {
    UpgradeRow h;
    h.wallet().coinsCount = 150 + 225 + 338 + 507;
    h.make(7, 1.5f, 150, 1.5f);
    EXPECT_FALSE(h.keys().hasKey("HeadHealthType3")) << "the key waits until the row is shown";
    h.openPanel();
    EXPECT_EQ(h.keys().getInt("HeadHealthType3"), 1);
    struct Level {
        const char *value, *plus, *price;
    };
    const Level levels[] = {
        {"7", "+3", "150"}, {"10", "+5", "225"}, {"15", "+7", "338"}, {"22", "+11", "507"}};
    int coins = h.wallet().coinsCount;
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(h.row->_currentValueText->text, levels[l].value) << "level " << l + 1;
        EXPECT_EQ(h.row->_futureValueText->text, levels[l].plus) << "level " << l + 1;
        EXPECT_EQ(h.row->_priceText->text, levels[l].price) << "level " << l + 1;
        EXPECT_EQ(h.stars(), l + 1);
        h.row->BuyUpgrade();
        coins -= std::stoi(levels[l].price);
        EXPECT_EQ(h.wallet().coinsCount, coins);
        EXPECT_EQ(h.keys().getInt("HeadHealthType3"), l + 2);
    }
    EXPECT_EQ(h.wallet().coinsCount, 0) << "coins exactly equal to the price are enough";
    EXPECT_EQ(h.row->_currentValueText->text, "33");
    EXPECT_EQ(h.stars(), 5);
    EXPECT_FALSE(h.row->_buyButtObj->activeSelf());
    EXPECT_FALSE(h.row->_futureValueText->enabled());
}

TEST(GarageUpgradeTest, ValuesGrowByTheFactorRoundedAfterEveryStep) {
    struct Case {
        int start;
        float factor;
        int values[5];
    };
    const Case cases[] = {{100, 1.2f, {100, 120, 144, 173, 208}},
                          {7, 1.5f, {7, 10, 15, 22, 33}},
                          {150, 1.5f, {150, 225, 338, 507, 760}},
                          {3, 1.1667f, {3, 4, 5, 6, 7}}};
    for (const Case& c : cases)
        for (int l = 0; l < 5; ++l)
            EXPECT_EQ(UpgradeItemController::scaledTimes(c.start, c.factor, l), c.values[l])
                << c.start << " x " << c.factor << " level " << l + 1;
}

TEST(GarageUpgradeTest, OneCoinShortOpensTheRewardPanelAndKeepsTheLevel) {
    UpgradeRow h;
    h.wallet().coinsCount = 149;
    h.make(7, 1.5f, 150, 1.5f);
    h.openPanel();
    EXPECT_EQ(h.row->_priceText->color, glm::vec4(128, 0, 0, 255) / 255.0f);
    EXPECT_EQ(h.row->_buyImage->color, glm::vec4(255, 122, 102, 192) / 255.0f);
    h.row->BuyUpgrade();
    EXPECT_TRUE(h.reward->activeSelf());
    EXPECT_EQ(h.keys().getInt("HeadHealthType3"), 1);
    EXPECT_EQ(h.wallet().coinsCount, 149);
    h.wallet().coinsCount = 150;
    h.row->CheckPrice();
    EXPECT_EQ(h.row->_priceText->color, glm::vec4(9, 112, 0, 255) / 255.0f);
}

TEST(GarageUpgradeTest, AStoredLevelIsShownWhenThePanelOpens) {
    UpgradeRow h;
    h.keys().setInt("HeadHealthType3", 4);
    h.make(7, 1.5f, 150, 1.5f);
    h.openPanel();
    EXPECT_EQ(h.row->_currentValueText->text, "22");
    EXPECT_EQ(h.row->_priceText->text, "507");
    EXPECT_EQ(h.stars(), 4);
}

TEST(GarageUpgradeTest, ClosingASetOfPanelsHidesEachOne) {
    GarageTestScene h;
    game::CloseUpgradePanels* closer = nullptr;
    std::vector<GameObject*> panels;
    h.load([&](Scene& s) {
        closer = &s.createObject("Closer").addComponent<game::CloseUpgradePanels>();
        for (int i = 0; i < 3; ++i) panels.push_back(&s.createObject("Panel" + std::to_string(i)));
        closer->_panels = panels;
    });
    closer->ClosePanels();
    for (auto* p : panels) EXPECT_FALSE(p->activeSelf());
}

// The fight turns each upgrade level into its stat through tables of its own; the shop's rows must show the
// same numbers. Rows of tables that grow geometrically match exactly; rows that grow by equal steps cannot
// come from one factor and stay within a few percent.
TEST(GarageUpgradeTest, TheShippedRowsShowTheFightsOwnStatTables) {
    const game::Economy e = game::Economy::load(contentDir() / "economy" / "economy.json");
    const std::map<std::string, std::vector<double>> exact = {
        {"HeadHealthType1", {3, 4, 5, 6, 7}},
        {"HeadHealthType10", {30, 36, 43, 52, 62}},
        {"BodyHealthType1", {5, 6, 7, 8, 10}},
        {"BodyHealthType11", {44, 53, 64, 77, 92}},
        {"HandsHealthType12", {35, 42, 50, 60, 72}},
        {"LegsHealthType5", {11, 13, 16, 19, 23}},
        {"BattaryEnergyType1", {80, 96, 115, 138, 165}},
        {"BattaryEnergyType5", {300, 360, 432, 518, 621}},
        {"GunMagazineSizeType7", {120, 144, 173, 208, 250}},
        {"GunMagazineSizeType1", {20, 24, 29, 35, 42}},
        {"ShieldEnabledTimeType1", {4, 5, 6, 7, 8}},
        {"ShieldRechargeType1", {5, 6, 7, 8, 10}}};
    // Shown in the units the rows use: run speed as is, punch and fire rate in hundredths, recharge in
    // thousandths.
    const std::map<std::string, std::vector<double>> close = {
        {"LegsSpeedType1", {120, 128, 140, 150, 160}},
        {"LegsSpeedType8", {160, 180, 200, 212, 230}},
        {"HandsSpeedType1", {150, 180, 210, 240, 270}},
        {"GunSpeedType1", {100, 140, 160, 180, 200}},
        {"ShoulderWeaponReload1", {300, 400, 500, 600, 700}},
        {"ShoulderWeaponReload4", {60, 70, 80, 90, 100}}};
    std::map<std::string, game::UpgradeRowSpec> rows;
    for (const auto& category : e.categories)
        for (const auto& model : category)
            for (const auto& row : model.upgrades) rows[row.key] = row;
    for (const auto& [key, table] : exact) {
        ASSERT_TRUE(rows.count(key)) << key;
        for (int l = 0; l < 5; ++l)
            EXPECT_EQ(UpgradeItemController::scaledTimes(rows[key].start, rows[key].factor, l), table[l])
                << key << " level " << l + 1;
    }
    for (const auto& [key, table] : close) {
        ASSERT_TRUE(rows.count(key)) << key;
        for (int l = 0; l < 5; ++l)
            EXPECT_NEAR(UpgradeItemController::scaledTimes(rows[key].start, rows[key].factor, l), table[l],
                        table[l] * 0.13)
                << key << " level " << l + 1;
    }
    // Every stat the fight reads has its row: 12 models × health for four parts, speeds for arms and legs,
    // two rows per gun, one per shoulder weapon and battery, two for the shield.
    EXPECT_EQ(rows.size(), 12u * 4 + 12 * 2 + 7 * 2 + 5 + 5 + 2);
}

TEST(GarageUpgradeTest, ABrokenEconomyFileNamesTheFieldAndTheGameFallsBack) {
    TempDir dir;
    const auto file = dir.path() / "economy.json";
    std::ifstream in(contentDir() / "economy" / "economy.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"currency\": \"coins\"";
    text.replace(text.find(from), from.size(), "\"currency\": \"gold\"");
    std::ofstream(file) << text;
    try {
        game::Economy::load(file);
        FAIL() << "a bad currency was accepted";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("currency"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("gold"), std::string::npos) << error.what();
    }
    const game::Economy fallback = game::Economy::fallback();
    for (std::size_t c = 0; c < 8; ++c)
        EXPECT_EQ(static_cast<int>(fallback.categories[c].size()), game::Economy::kModelCounts[c]);
}

}  // namespace
}  // namespace gb::test
