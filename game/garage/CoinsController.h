#pragma once

#include "engine/core/Component.h"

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

    void awake() override;
    void update() override;
    void LoadCoins();
    void SetLvlsCompletedForTest();
    /// Writes both shared totals to the store.
    static void SaveCoins(Engine& engine);

    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
