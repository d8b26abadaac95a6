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
/// every frame. Whoever changes a total calls SaveCoins at once. Two developer switches force the totals
/// (and fill level results) instead of loading them.
class CoinsController : public ComponentOf<CoinsController> {
public:
    ui::Text* _coinsCountText = nullptr;
    ui::Text* _crystalsCountText = nullptr;
    bool _isCoinsTesting = false;
    int _getCoins = 0;
    int _getCrystals = 0;
    bool _isLVLsTesting = false;
    int _maxComplLVLs = 0;

    void onCreated() override;
    void onFrame() override;
    void LoadCoins();
    void SetLvlsCompletedForTest();
    /// Writes both shared totals to the store.
    static void SaveCoins(Engine& engine);
    /// `total` changed by `amount`, held at the limits of a 32-bit total instead of wrapping around: a
    /// wallet near the top stays full, and nothing takes it below the lowest value.
    static std::int32_t saturated(std::int32_t total, std::int64_t amount);
    /// Pays `coins` and `crystals` into the shared totals (a negative amount takes), saturating, and saves.
    static void AddToWallet(Engine& engine, std::int64_t coins, std::int64_t crystals);

    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
