#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace gb {
class Engine;
}
namespace gb::ui {
class Text;
}

namespace gb::game {

/// The wallet on screen: loads the program's coin and crystal totals when the garage opens and shows them
/// every frame. Whoever changes a total calls saveTotals at once. Two developer switches force the totals
/// (and fill level results) instead of loading them.
class Wallet : public ComponentOf<Wallet> {
public:
    ui::Text* coinsCountText = nullptr;
    ui::Text* crystalsCountText = nullptr;
    bool grantTestMoney = false;
    int testCoins = 0;
    int testCrystals = 0;
    bool grantTestLevels = false;
    int testLevelsCompleted = 0;

    void onCreated() override;
    void onFrame() override;
    void showTotals();
    void completeTestLevels();
    /// Writes both shared totals to the store.
    static void saveTotals(Engine& engine);
    /// `total` changed by `amount`, held at the limits of a 32-bit total instead of wrapping around: a
    /// wallet near the top stays full, and nothing takes it below the lowest value.
    static std::int32_t saturated(std::int32_t total, std::int64_t amount);
    /// Pays `coins` and `crystals` into the shared totals (a negative amount takes), saturating, and saves.
    static void add(Engine& engine, std::int64_t coins, std::int64_t crystals);

    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
