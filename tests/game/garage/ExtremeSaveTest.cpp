// A save edited by hand (or damaged) can hold any 32-bit number under any key. The garage adds such numbers
// up, steps prices by them and lays cards out by them; none of that may wrap round, stall or reach outside
// its lists.

#include "engine/ui/Element.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"
#include "game/garage/UpgradeRow.h"
#include "tests/game/garage/GarageProcess.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace gb::test {
namespace {

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();

/// Every whole-number key the game keeps, each alone and numbered 0 … 124, set to `value`; the item states
/// are left to the game, so the robot and its catalog cards still stand as on a fresh save.
void fillEveryKey(ProgressStore& store, std::int32_t value) {
    const std::string_view prefixes[] = {keys::kArenaLevelNumber,
                                         keys::kStarsCount,
                                         keys::kFightCoinsCount,
                                         keys::kFightCrystalsCount,
                                         keys::kChestNum,
                                         keys::kCameraPlace,
                                         keys::kGlobalCoinsCount,
                                         keys::kGlobalCrystalsCount,
                                         keys::kEnergy,
                                         keys::kActiveHead,
                                         keys::kActiveBody,
                                         keys::kActiveHands,
                                         keys::kActiveLegs,
                                         keys::kActiveShoulderWeapon,
                                         keys::kActiveBattery,
                                         keys::kHeadHealthType,
                                         keys::kBodyHealthType,
                                         keys::kHandsHealthType,
                                         keys::kLegsHealthType,
                                         keys::kBatteryEnergyType,
                                         keys::kHandsSpeedType,
                                         keys::kLegsSpeedType,
                                         keys::kGunSpeedType,
                                         keys::kGunMagazineSizeType,
                                         keys::kShoulderWeaponReload,
                                         keys::kShieldEnabledTimeType1,
                                         keys::kShieldRechargeType1,
                                         keys::kDailyRewardsCount,
                                         keys::kInterstitialAdCount,
                                         keys::kRateGameCheckCount};
    for (std::string_view prefix : prefixes) {
        store.setInt(prefix, value);
        for (int n = 0; n <= 124; ++n) store.setInt(keys::numbered(prefix, n), value);
    }
}

class ExtremeSaveTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(ExtremeSaveTest, TheGarageShowsTheNearestSaneNumbers) {
    const std::int32_t v = GetParam();
    TempDir dir;
    GarageProcess p(dir.path());
    fillEveryKey(*p.store, v);
    p.engine.loadScene(game::scene::kGarage);
    p.seconds(0.3);
    ASSERT_EQ(p.sceneName(), "garage");

    // 111 levels' results summed stop at the edge of the range instead of wrapping to the other side.
    const std::string total = v > 0 ? "2147483647" : "-2147483648";
    EXPECT_EQ(p.text("Gate2", "Stars/Count"), total + "/15");
    EXPECT_EQ(p.text("CoinsPanel", "Coins/Value"), std::to_string(v));

    // The head catalog opens on a model number far outside its row: the frame sits off the row, on no card.
    p.tap(p.find("FirstButton"));
    p.seconds(0.3);
    p.tap(p.find("HeadButton"));
    p.seconds(0.5);
    GameObject* frame = p.find("HEADSCatalog", "Window/SelectedFrame");
    ASSERT_NE(frame, nullptr);
    const float x = frame->getComponent<ui::Element>()->position.x;
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_GT(std::abs(x), 2.5f * game::CatalogPanel::kCardSpacing) << "the frame lands on a card at " << x;

    // An upgrade panel at a level of ±2 billion opens at once, showing the nearest real level (5 or 1).
    GameObject* panel = p.find("Upgrades0_0");
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    p.frame();
    GameObject* rowObject = panel->findChild("Card/HeadHealthType1");
    ASSERT_NE(rowObject, nullptr);
    const auto* row = rowObject->getComponent<game::UpgradeRow>();
    ASSERT_GE(row->levelValues.size(), 5u);
    const int shown = v > 0 ? 5 : 1;
    EXPECT_EQ(p.text("Upgrades0_0", "Card/HeadHealthType1/Value"),
              std::to_string(row->levelValues[static_cast<std::size_t>(shown - 1)]));
    if (v < 0) {
        // Below the first level: the price is the first level's, and buying it reaches level 2.
        EXPECT_EQ(p.text("Upgrades0_0", "Card/HeadHealthType1/Buy/Price"), std::to_string(row->startPrice));
        p.engine.values().get<game::WalletTotals>().coinsCount = 1'000'000;
        panel->setActive(false);
        panel->setActive(true);
        p.frame();
        p.tap(rowObject->findChild("Buy"));
        EXPECT_EQ(p.store->getInt(keys::numbered(keys::kHeadHealthType, 1)), 2);
        EXPECT_EQ(p.store->getInt(keys::kGlobalCoinsCount), 1'000'000 - row->startPrice);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ExtremeSaveTest, ::testing::Values(kMost, kLeast, kMost - 1, kLeast + 1),
                         PrintedName());

}  // namespace
}  // namespace gb::test
