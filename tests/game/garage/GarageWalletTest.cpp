/*
 * Checks the wallet component between the store, the running totals in the engine's values and the
 * two texts on screen. Opening the scene brings stored totals into the texts, saveTotals takes
 * changed totals back to the store, and the test switches override what was loaded. A last test
 * covers the arithmetic that keeps a total inside 32 bits.
 */
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/Wallet.h"
#include "tests/game/garage/GarageTestScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace gb::test {
namespace {

// Store values have to be set before open, since the wallet reads them as the scene starts. The
// trailing underscore keeps the member from hiding the base's wallet(), which returns the totals.
struct WalletScene : GarageTestScene {
    game::Wallet* wallet_ = nullptr;
    void open(bool coinsTest = false, bool levelsTest = false, int levels = 0) {
        load([&](Scene& s) {
            GameObject& o = s.createObject("Wallet");
            wallet_ = &o.addComponent<game::Wallet>();
            wallet_->coinsCountText = &s.createObject("Coins", &o).addComponent<ui::Text>();
            wallet_->crystalsCountText = &s.createObject("Crystals", &o).addComponent<ui::Text>();
            wallet_->grantTestMoney = coinsTest;
            wallet_->testCoins = 5000;
            wallet_->testCrystals = 300;
            wallet_->grantTestLevels = levelsTest;
            wallet_->testLevelsCompleted = levels;
        });
    }
    std::string coins() const { return wallet_->coinsCountText->text; }
    std::string crystals() const { return wallet_->crystalsCountText->text; }
};

TEST(GarageWalletTest, AnEmptyStoreShowsNothingAndWritesNothing) {
    WalletScene h;
    h.open();
    EXPECT_EQ(h.coins(), "0");
    EXPECT_EQ(h.crystals(), "0");
    // A missing total is shown as "0" without creating its key.
    EXPECT_FALSE(h.keys().hasKey(keys::kGlobalCoinsCount));
}

TEST(GarageWalletTest, ASavedChangeIsShownAfterTheSceneIsLoadedAgain) {
    WalletScene h;
    h.keys().setInt(keys::kGlobalCoinsCount, 12345);
    h.open();
    EXPECT_EQ(h.coins(), "12345") << "no digit grouping";
    h.wallet().coinsCount += 55;
    h.wallet().crystalsCount = 7;
    game::Wallet::saveTotals(h.engine);
    // Cleared after saving, so the 12400 expected below (12345 + 55) can only come from the store.
    h.wallet().coinsCount = 0;
    WalletScene again;
    // Each harness has its own store, so the saved totals are carried over by hand to stand for a
    // new start.
    again.keys().setInt(keys::kGlobalCoinsCount, h.keys().getInt(keys::kGlobalCoinsCount));
    again.keys().setInt(keys::kGlobalCrystalsCount, h.keys().getInt(keys::kGlobalCrystalsCount));
    again.open();
    EXPECT_EQ(again.coins(), "12400");
    EXPECT_EQ(again.crystals(), "7");
}

TEST(GarageWalletTest, TheTestSwitchesForceTotalsAndFillResultsFromLevelZero) {
    {
        WalletScene h;
        h.keys().setInt(keys::kGlobalCoinsCount, 10);
        h.open(true, true, 4);
        EXPECT_EQ(h.coins(), "5000");
        EXPECT_EQ(h.crystals(), "300");
        EXPECT_EQ(h.keys().getInt(keys::kGlobalCoinsCount), 10)
            << "forced totals reach the store only when saved";
        // Four levels means keys 0 to 3, each with 3; key 4 must stay absent.
        for (int l = 0; l < 4; ++l)
            EXPECT_EQ(h.keys().getInt(keys::numbered(keys::kArenaLevelNumber, l)), 3) << l;
        EXPECT_FALSE(h.keys().hasKey(keys::numbered(keys::kArenaLevelNumber, 4)));
    }
    {
        WalletScene h;
        h.keys().setInt(keys::kGlobalCoinsCount, 10);
        // Without the money switch the level switch has no effect: stored coins stay and no result
        // is written.
        h.open(false, true, 4);
        EXPECT_EQ(h.coins(), "10");
        EXPECT_FALSE(h.keys().hasKey(keys::numbered(keys::kArenaLevelNumber, 0)));
    }
}

TEST(GarageWalletTest, TotalsStopAtTheLimitsOfTheirRangeInsteadOfWrapping) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int64_t total, amount, expected;
    };
    // The fields are 64 bits wide so that sums past the range can be written down. For example
    // 2147483644 + 10 must stop at 2147483647, while 100 - 30 passes through as 70.
    const Case cases[] = {
        {kMost - 3, 10, kMost}, {kMost, 1, kMost},        {kMost, kMost, kMost},
        {100, -30, 70},         {kLeast + 2, -5, kLeast}, {kLeast, kLeast, kLeast},
        {0, INT64_MAX, kMost},  {0, INT64_MIN, kLeast},   {kMost, -kMost, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::Wallet::saturated(static_cast<std::int32_t>(c.total), c.amount), c.expected)
            << c.total << " + " << c.amount;
}

}  // namespace
}  // namespace gb::test
