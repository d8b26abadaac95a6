/*
 * Moves the coin and crystal totals between the progress store, the shared WalletTotals and two
 * texts. Creation fills the shared totals, either from the store or from the test amounts, and
 * each frame copies them into the texts. Other code can therefore change the shared totals without
 * telling this component, but has to save them itself unless it goes through `add`.
 */
#include "game/garage/Wallet.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"

#include <algorithm>
#include <limits>
#include <string>

namespace gb::game {

void Wallet::onCreated() {
    if (!grantTestMoney) {
        showTotals();
        return;
    }
    // The test amounts go only into the shared totals here; the next saveTotals call writes them
    // over the stored ones.
    WalletTotals& wallet = engine().values().get<WalletTotals>();
    wallet.coinsCount = testCoins;
    wallet.crystalsCount = testCrystals;
    completeTestLevels();
}

void Wallet::showTotals() {
    WalletTotals& wallet = engine().values().get<WalletTotals>();
    wallet.coinsCount = engine().store().getInt(keys::kGlobalCoinsCount);
    wallet.crystalsCount = engine().store().getInt(keys::kGlobalCrystalsCount);
}

void Wallet::completeTestLevels() {
    // Reached only from the test-money branch of onCreated, so grantTestLevels has no effect
    // without grantTestMoney. Level numbers start at 0 here.
    if (!grantTestLevels) return;
    for (int i = 0; i < testLevelsCompleted; ++i)
        engine().store().setInt(keys::numbered(keys::kArenaLevelNumber, i), 3);
}

void Wallet::saveTotals(Engine& engine) {
    const WalletTotals& wallet = engine.values().get<WalletTotals>();
    engine.store().setInt(keys::kGlobalCoinsCount, wallet.coinsCount);
    engine.store().setInt(keys::kGlobalCrystalsCount, wallet.crystalsCount);
}

std::int32_t Wallet::saturated(std::int32_t total, std::int64_t amount) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    // Clamped before the sum as well, so even the widest amount cannot overflow the 64-bit sum.
    const std::int64_t sum = static_cast<std::int64_t>(total) + std::clamp(amount, 2 * kLowest, 2 * kHighest);
    // With total 2147483000 and amount 1000 the sum is 2147484000, which is held at 2147483647.
    return static_cast<std::int32_t>(std::clamp(sum, kLowest, kHighest));
}

// There is no balance check: 10 coins with −30 become −20, so a caller that must not overdraw
// compares first.
void Wallet::add(Engine& engine, std::int64_t coins, std::int64_t crystals) {
    WalletTotals& wallet = engine.values().get<WalletTotals>();
    wallet.coinsCount = saturated(wallet.coinsCount, coins);
    wallet.crystalsCount = saturated(wallet.crystalsCount, crystals);
    saveTotals(engine);
}

void Wallet::onFrame() {
    const WalletTotals& wallet = engine().values().get<WalletTotals>();
    if (coinsCountText) coinsCountText->text = std::to_string(wallet.coinsCount);
    if (crystalsCountText) crystalsCountText->text = std::to_string(wallet.crystalsCount);
}

void Wallet::remapReferences(const CloneMap& map) {
    map.remap(coinsCountText);
    map.remap(crystalsCountText);
}

}  // namespace gb::game
