/*
 * Checks the garage's upgrade rows at two scales. The small tests build one row in a closed panel,
 * set coins or a stored level, open the panel and read back texts, stars, store and wallet. The
 * large test loads the real garage, writes each level under a row's key, asks the fight's
 * components for the resulting stat and compares it with what the row shows. The last tests write
 * altered copies of the economy file and expect one fault that names the problem. Wallet and store
 * values are set before the panel opens, because the row reads them from then on.
 */
#include "engine/core/ContentFile.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerPartHealth.h"
#include "game/control/RobotDrive.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/CloseUpgradePanels.h"
#include "game/garage/Economy.h"
#include "game/garage/UpgradeRow.h"
#include "game/robot/StatTables.h"
#include "scenes/GarageScene.h"
#include "tests/game/garage/GarageTestScene.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

namespace gb::test {
namespace {

using game::UpgradeRow;

// One upgrade row with its button, texts and five stars, built with the numbers a test passes in.
// Set coins and stored levels first, then call make, then openPanel; before that the row has not
// shown anything.
struct UpgradeRowScene : GarageTestScene {
    UpgradeRow* row = nullptr;
    GameObject* reward = nullptr;
    GameObject* panel = nullptr;
    // The row sits in a closed panel, as in the garage; opening the panel shows it.
    void make(int start, float factor, int price, float priceFactor) {
        // The builder reads make's parameters by reference, so it has to run before make returns;
        // load ensures that by loading the scene at once.
        load([&](Scene& s) {
            reward = &s.createObject("Reward");
            // Closed from the start, so finding it active later proves that a refused purchase
            // opened it.
            reward->setActive(false);
            panel = &s.createObject("UpgradePanel");
            // Load already runs a first frame. With the panel inactive the row stays untouched by
            // it, which lets a test look at the store before the row is shown.
            panel->setActive(false);
            GameObject& o = s.createObject("Row", panel);
            row = &o.addComponent<UpgradeRow>();
            row->key = "HeadHealthType3";
            row->startValue = start;
            row->valueFactor = factor;
            row->startPrice = price;
            row->priceFactor = priceFactor;
            GameObject& buy = s.createObject("Buy", &o);
            row->buyButton = &buy.addComponent<ui::Button>();
            row->buyImage = &buy.addComponent<ui::Image>();
            row->buyButtonObject = &buy;
            row->currentValueText = &s.createObject("Value", &o).addComponent<ui::Text>();
            row->futureValueText = &s.createObject("Next", &o).addComponent<ui::Text>();
            row->priceText = &s.createObject("Price", &o).addComponent<ui::Text>();
            // One star for each of the levels 1 to 5, all hidden, so the stars counted later are
            // those the row switched on itself.
            for (int i = 0; i < 5; ++i) {
                GameObject& star = s.createObject("Star" + std::to_string(i), &o);
                star.setActive(false);
                row->stars.push_back(&star);
            }
            row->bonusRewardPanel = reward;
        });
    }
    // Runs a frame after activating the panel, so the row has started up and filled its texts
    // before a test reads them.
    void openPanel() {
        panel->setActive(true);
        frame();
    }
    // Counts each star's own flag, not its visibility in the hierarchy, so the result does not
    // depend on the panel being open.
    int stars() const {
        int n = 0;
        for (auto* s : row->stars) n += s->activeSelf();
        return n;
    }
};

TEST(GarageUpgradeTest, TheWorkedExampleRoundsEachStepHalvesToEven) {
    UpgradeRowScene h;
    // The sum of the four prices, 1220, so the last purchase leaves exactly 0. A price rounded
    // differently at any step would break the count.
    h.wallet().coinsCount = 150 + 225 + 338 + 507;
    h.make(7, 1.5f, 150, 1.5f);
    EXPECT_FALSE(h.keys().hasKey("HeadHealthType3")) << "the key waits until the row is shown";
    h.openPanel();
    // Showing a row whose key is absent stores level 1, the level that is owned without paying.
    EXPECT_EQ(h.keys().getInt("HeadHealthType3"), 1);
    struct Level {
        const char *value, *plus, *price;
    };
    // Each step multiplies the already rounded number and sends halves to the even neighbour: 7 ×
    // 1.5 = 10.5 gives 10, then 15, then 22.5 gives 22, then 33. Prices go 150, 225, 337.5 to 338,
    // 507. The plus column is the difference to the next value, such as 15 - 10 = 5.
    const Level levels[] = {
        {"7", "+3", "150"}, {"10", "+5", "225"}, {"15", "+7", "338"}, {"22", "+11", "507"}};
    int coins = h.wallet().coinsCount;
    // Index l stands for level l + 1, and buying there stores l + 2. Four purchases lead from
    // level 1 to level 5, where nothing is left to buy.
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(h.row->currentValueText->text, levels[l].value) << "level " << l + 1;
        EXPECT_EQ(h.row->futureValueText->text, levels[l].plus) << "level " << l + 1;
        EXPECT_EQ(h.row->priceText->text, levels[l].price) << "level " << l + 1;
        EXPECT_EQ(h.stars(), l + 1);
        h.row->buy();
        coins -= std::stoi(levels[l].price);
        EXPECT_EQ(h.wallet().coinsCount, coins);
        EXPECT_EQ(h.keys().getInt("HeadHealthType3"), l + 2);
    }
    EXPECT_EQ(h.wallet().coinsCount, 0) << "coins exactly equal to the price are enough";
    EXPECT_EQ(h.row->currentValueText->text, "33");
    EXPECT_EQ(h.stars(), 5);
    // At the last level the row hides its button and switches off the text for the next value,
    // since there is no sixth level.
    EXPECT_FALSE(h.row->buyButtonObject->activeSelf());
    EXPECT_FALSE(h.row->futureValueText->enabled());
}

// Pins the rounding on its own, without a scene. The third argument is the number of steps, so 0
// returns the start value unchanged.
TEST(GarageUpgradeTest, ValuesGrowByTheFactorRoundedAfterEveryStep) {
    struct Case {
        int start;
        float factor;
        int values[5];
    };
    // Rounding only at the end would give other results: 7 × 1.5 × 1.5 is 15.75, which rounds to
    // 16, while the stepwise 10 × 1.5 is 15. The 1.1667 row climbs by one each time: 3.5001 gives
    // 4, 4.6668 gives 5, 5.8335 gives 6 and 7.0002 gives 7.
    const Case cases[] = {{100, 1.2f, {100, 120, 144, 173, 208}},
                          {7, 1.5f, {7, 10, 15, 22, 33}},
                          {150, 1.5f, {150, 225, 338, 507, 760}},
                          {3, 1.1667f, {3, 4, 5, 6, 7}}};
    for (const Case& c : cases)
        for (int l = 0; l < 5; ++l)
            EXPECT_EQ(UpgradeRow::scaledTimes(c.start, c.factor, l), c.values[l])
                << c.start << " x " << c.factor << " level " << l + 1;
}

TEST(GarageUpgradeTest, OneCoinShortOpensTheRewardPanelAndKeepsTheLevel) {
    UpgradeRowScene h;
    h.wallet().coinsCount = 149;
    h.make(7, 1.5f, 150, 1.5f);
    h.openPanel();
    // With 149 coins against a price of 150 the row already wears its "too expensive" colours when
    // it opens, before any click. Colours are 0 to 255 channels divided down to 0 to 1.
    EXPECT_EQ(h.row->priceText->color, glm::vec4(90, 10, 0, 255) / 255.0f);
    EXPECT_EQ(h.row->buyImage->color, glm::vec4(255, 122, 102, 255) / 255.0f);
    h.row->buy();
    EXPECT_TRUE(h.reward->activeSelf());
    EXPECT_EQ(h.keys().getInt("HeadHealthType3"), 1);
    EXPECT_EQ(h.wallet().coinsCount, 149);
    // The coins are changed behind the row's back, so updateBuyButton has to be called for the
    // colour to follow. At exactly 150 the price counts as affordable.
    h.wallet().coinsCount = 150;
    h.row->updateBuyButton();
    EXPECT_EQ(h.row->priceText->color, glm::vec4(5, 80, 0, 255) / 255.0f);
}

TEST(GarageUpgradeTest, AStoredLevelIsShownWhenThePanelOpens) {
    UpgradeRowScene h;
    // Stored before the scene exists, so the row must keep this level instead of starting at 1.
    // Level 4 is three steps from the start: 7, 10, 15, 22.
    h.keys().setInt("HeadHealthType3", 4);
    h.make(7, 1.5f, 150, 1.5f);
    h.openPanel();
    EXPECT_EQ(h.row->currentValueText->text, "22");
    EXPECT_EQ(h.row->priceText->text, "507");
    EXPECT_EQ(h.stars(), 4);
}

TEST(GarageUpgradeTest, ClosingASetOfPanelsHidesEachOne) {
    GarageTestScene h;
    game::CloseUpgradePanels* closer = nullptr;
    std::vector<GameObject*> panels;
    h.load([&](Scene& s) {
        closer = &s.createObject("Closer").addComponent<game::CloseUpgradePanels>();
        // The builder does not hide these panels, so the check below rests on closePanels reaching
        // every entry of its list.
        for (int i = 0; i < 3; ++i) panels.push_back(&s.createObject("Panel" + std::to_string(i)));
        closer->panels = panels;
    });
    closer->closePanels();
    for (auto* p : panels) EXPECT_FALSE(p->activeSelf());
}

/// The number the fight uses for the stat of a garage row, in the row's unit, taken by the fight's own
/// components from the store as the row left it: the active model's key names the model, the row's key
/// holds the level.
struct FightProbe {
    ProgressStore& store;
    game::RobotDrive& move;
    game::PlayerHealth& hp;
    game::PlayerPartHealth& part;
    const game::StatTables& tables;

    // The caller must already have stored the level under the row's key; this adds only the active
    // model's key, or sets the part's type directly. Results are reset to -1 before each
    // calculation, so a calculation that writes nothing cannot pass off the number of an earlier
    // call as its own.
    int use(int category, int model, game::StatKind stat) {
        using game::StatKind;
        switch (stat) {
            case StatKind::Health: {
                // The arena gives model m of each part the type number m + 1.
                part.isHead = category == 0;
                // The same component serves every call, so all four flags are written each time;
                // otherwise the part of an earlier call would stay marked.
                part.isBody = category == 1;
                part.isHand = category == 2;
                part.isLegs = category == 3;
                part.model = model + 1;
                part.health = -1;
                if (category == 0) part.calculateHeadHealth();
                if (category == 1) part.calculateBodyHealth();
                if (category == 2) part.calculateHandsHealth();
                if (category == 3) part.calculateLegsHealth();
                return part.health;
            }
            case StatKind::RunSpeed:
                store.setInt(keys::kActiveLegs, model);
                move.maxMoveSpeed = -1;
                move.calculateRunSpeed();
                return move.maxMoveSpeed;
            case StatKind::PunchSpeed:
                store.setInt(keys::kActiveHands, model);
                move.animatorPunchSpeed = -1;
                move.calculatePunchSpeed();
                // Rows show this speed in hundredths, so a factor of 1.2 is compared as 120. Fire
                // rate below uses the same scale.
                return roundToInt(move.animatorPunchSpeed * 100.0);
            case StatKind::FireRate:
                store.setInt(keys::kActiveWeapon, model);
                move.animatorShootSpeed = -1;
                move.calculateShootSpeed();
                return roundToInt(move.animatorShootSpeed * 100.0);
            case StatKind::Battery:
                store.setInt(keys::kActiveBattery, model);
                hp.maxEnergy = -1;
                hp.calculateBatteryCapacity();
                return roundToInt(hp.maxEnergy);
            // The gun's magazine, the plasma's and the shield's recharge are read by fight components of
            // their own; until then the tables they will read stand in, at the level under the fight's key.
            case StatKind::Magazine:
                // Guns start at hand weapon 7, while table rows count from 0 and key numbers from
                // 1: model 7 reads row 0 and key number 1, model 8 row 1 and key number 2.
                return *game::StatTables::cell(
                    tables.magazine, model - 7,
                    store.getInt(keys::numbered(keys::kGunMagazineSizeType, model - 6)));
            // Here the table counts models from 0 and the key from 1. The value is scaled by 1000
            // before rounding, so 0.25 would be compared as 250.
            case StatKind::Recharge:
                return roundToInt(*game::StatTables::cell(
                                      tables.plasmaRecharge, model,
                                      store.getInt(keys::numbered(keys::kShoulderWeaponReload, model + 1))) *
                                  1000.0);
            // The shield has a single key for each of its two stats, so the model plays no part in
            // either case.
            case StatKind::ShieldTime:
                return roundToInt(
                    *game::StatTables::cell(tables.shieldTime, store.getInt(keys::kShieldEnabledTimeType1)));
            case StatKind::ShieldRecharge:
                return roundToInt(
                    *game::StatTables::cell(tables.shieldRecharge, store.getInt(keys::kShieldRechargeType1)) *
                    100.0);
        }
        // Reached for a stat without a case above; -1 then shows up as a mismatch with the row's
        // text.
        return -1;
    }
};

// Every upgrade row of the garage, at every level, shows the number the next fight uses for that model and
// level, and "+" what the next level adds to it.
TEST(GarageUpgradeTest, EveryRowOfTheGarageShowsWhatTheFightUses) {
    GameHarness h;
    h.registerScenes(testContent());
    h.engine.loadScene(game::scene::kGarage);
    h.frame();
    Scene& garage = *h.engine.currentScene();
    // Every upgrade panel, as each catalog builds its cards when it is first opened.
    scenes::buildEveryCatalogCard(garage);
    // Hidden, so the fight components only compute what they are asked to.
    GameObject& probeObject = garage.createObject("FightProbe");
    probeObject.setActive(false);
    FightProbe fight{*h.store, probeObject.addComponent<game::RobotDrive>(),
                     probeObject.addComponent<game::PlayerHealth>(),
                     probeObject.addComponent<game::PlayerPartHealth>(), game::StatTables::shared(h.engine)};
    const game::Economy& economy = game::Economy::shared(h.engine);

    // Collects keys without duplicates, to be compared with the number of rows at the end.
    std::set<std::string> keysShown;
    std::vector<UpgradeRow*> rows;
    for (GameObject* o : garage.objects())
        if (auto* row = o->getComponent<UpgradeRow>()) rows.push_back(row);
    for (UpgradeRow* row : rows) {
        // Each row sits on the card of its model's panel, "Upgrades<category>_<model>".
        const std::string panel = row->gameObject().parent()->parent()->name();
        // sscanf returns how many numbers it read, so anything but 2 means the panel's name lacks
        // a category or model. "Upgrades3_11" would give category 3, model 11.
        int category = -1, model = -1;
        ASSERT_EQ(std::sscanf(panel.c_str(), "Upgrades%d_%d", &category, &model), 2) << panel;
        // The row component is matched by key to its entry in the economy, which supplies the stat
        // the fight has to be asked for.
        const auto& specs = economy.offer(category, model).upgrades;
        const auto spec = std::find_if(specs.begin(), specs.end(),
                                       [&](const game::UpgradeRowSpec& s) { return s.key == row->key; });
        ASSERT_NE(spec, specs.end()) << row->key << " on " << panel;
        keysShown.insert(row->key);
        // All five fight values are gathered before any text is compared, because the "+" at one
        // level needs the value of the next. With 7 and 10 in the first two places, level 1 must
        // show "7" and "+3".
        int used[5];
        for (int level = 1; level <= 5; ++level) {
            h.store->setInt(row->key, level);
            used[level - 1] = fight.use(category, model, spec->stat);
        }
        for (int level = 1; level <= 5; ++level) {
            h.store->setInt(row->key, level);
            // Makes the row read the level just stored and rewrite its texts, so it has to come
            // after setInt.
            row->loadLevel();
            const std::string where = panel + " " + row->key + " level " + std::to_string(level);
            EXPECT_EQ(row->currentValueText->text, std::to_string(used[level - 1])) << where;
            if (level < 5) {
                std::string plus = "+";
                plus += std::to_string(used[level] - used[level - 1]);
                EXPECT_EQ(row->futureValueText->text, plus) << where;
            }
        }
    }
    // Every stat the fight reads has its row: 12 models × health for four parts, speeds for arms and legs,
    // two rows per gun, one per shoulder weapon and battery, two for the shield.
    EXPECT_EQ(keysShown.size(), 12u * 4 + 12 * 2 + 7 * 2 + 5 + 5 + 2);
    // The set drops repeated keys, so equal sizes mean that no two rows raise the same level. Both
    // counts are 98.
    EXPECT_EQ(keysShown.size(), rows.size()) << "one row per key";
}

TEST(GarageUpgradeTest, ABrokenEconomyFileNamesTheFieldAndTheGameFallsBack) {
    TempDir dir;
    const auto file = dir.path() / "economy.json";
    std::ifstream in(contentDir() / "economy" / "economy.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"currency\": \"coins\"";
    // Only the first occurrence changes, which is why exactly one fault is expected. If the
    // shipped file stops containing this exact spelling, find returns npos and replace throws, so
    // the test cannot run on an unaltered file.
    text.replace(text.find(from), from.size(), "\"currency\": \"gold\"");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // contentFaults reads it.
    std::ofstream(file) << text;
    const std::vector<std::string> faults = contentFaults<game::Economy>(file);
    ASSERT_EQ(faults.size(), 1u) << "a bad currency was accepted";
    EXPECT_NE(faults[0].find("currency"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("gold"), std::string::npos) << faults[0];
    const game::Economy fallback = game::Economy::fallback();
    // The built-in economy must still hold an entry for every model, so that each of the eight
    // categories has its full count.
    for (std::size_t c = 0; c < 8; ++c)
        EXPECT_EQ(static_cast<int>(fallback.categories[c].size()), game::Economy::kModelCounts[c]);
}

// A row must raise the level the fight reads for its own model and stat, or a purchase would upgrade
// something else.
TEST(GarageUpgradeTest, ARowTheFightDoesNotReadForItsModelIsRejected) {
    struct Case {
        const char* category;
        int model;
        nlohmann::json row;
        const char* message;
    };
    // The cases cover a key of the wrong model, a gun key numbered by weapon index instead of by
    // gun (weapon 7 is gun 1), a stat the part does not have, and a magazine on a hand weapon
    // below 7, which is no gun. Messages are matched as substrings, so some give only the telling
    // part.
    const Case cases[] = {
        {"legs",
         1,
         {{"key", "LegsSpeedType3"}, {"stat", "runSpeed"}, {"price", 80}, {"priceFactor", 1.5}},
         "\"LegsSpeedType3\" is not the key the fight reads for this model's runSpeed (\"LegsSpeedType2\")"},
        {"handWeapons",
         7,
         {{"key", "GunSpeedType8"}, {"stat", "fireRate"}, {"price", 80}, {"priceFactor", 1.5}},
         "(\"GunSpeedType1\")"},
        {"head",
         0,
         {{"key", "HeadHealthType1"}, {"stat", "runSpeed"}, {"price", 40}, {"priceFactor", 1.5}},
         "field 'categories.head[0].upgrades[0].stat': this model has no runSpeed to upgrade"},
        {"handWeapons",
         2,
         {{"key", "GunMagazineSizeType1"}, {"stat", "magazine"}, {"price", 60}, {"priceFactor", 1.5}},
         "this model has no magazine to upgrade"},
    };
    TempDir dir;
    const auto file = dir.path() / "economy.json";
    for (const Case& c : cases) {
        // The shipped file is read afresh for each case, so only one row is wrong at a time and
        // the single fault belongs to it.
        std::ifstream in(contentDir() / "economy" / "economy.json");
        nlohmann::json j = nlohmann::json::parse(in);
        j["categories"][c.category][c.model]["upgrades"][0] = c.row;
        std::ofstream(file) << j.dump(1);
        const std::vector<std::string> faults = contentFaults<game::Economy>(file);
        ASSERT_EQ(faults.size(), 1u) << c.category << " " << c.model << " accepted " << c.row.dump();
        EXPECT_NE(faults[0].find(c.message), std::string::npos) << faults[0];
    }
}

}  // namespace
}  // namespace gb::test
