/*
 * Moves the coin and crystal totals between the store, the shared WalletTotals and two texts. The
 * shared totals are the working copy: awake fills them, update only reads them, and SaveCoins
 * writes them back, so an unsaved change is lost at the next LoadCoins.
 */
#include "game/garage/CoinsController.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"

#include <string>

namespace gb::game {

void CoinsController::awake() {
    if (!_isCoinsTesting) {
        LoadCoins();
        return;
    }
    // The forced totals go to the shared copy only; the stored ones stay until SaveCoins runs.
    WalletTotals& wallet = engine().values().get<WalletTotals>();
    wallet.coinsCount = _getCoins;
    wallet.crystalsCount = _getCrystals;
    SetLvlsCompletedForTest();
}

void CoinsController::LoadCoins() {
    WalletTotals& wallet = engine().values().get<WalletTotals>();
    wallet.coinsCount = engine().store().getInt(keys::kGlobalCoinsCount);
    wallet.crystalsCount = engine().store().getInt(keys::kGlobalCrystalsCount);
}

void CoinsController::SetLvlsCompletedForTest() {
    if (!_isLVLsTesting) return;
    // Numbers start at 0, so _maxComplLVLs = 2 writes a 3 under numbers 0 and 1.
    for (int i = 0; i < _maxComplLVLs; ++i) engine().store().setInt(keys::numbered(keys::kArenaLvlNum, i), 3);
}

void CoinsController::SaveCoins(Engine& engine) {
    const WalletTotals& wallet = engine.values().get<WalletTotals>();
    engine.store().setInt(keys::kGlobalCoinsCount, wallet.coinsCount);
    engine.store().setInt(keys::kGlobalCrystalsCount, wallet.crystalsCount);
}

void CoinsController::update() {
    const WalletTotals& wallet = engine().values().get<WalletTotals>();
    if (_coinsCountText) _coinsCountText->text = std::to_string(wallet.coinsCount);
    if (_crystalsCountText) _crystalsCountText->text = std::to_string(wallet.crystalsCount);
}

void CoinsController::remapReferences(const CloneMap& map) {
    map.remap(_coinsCountText);
    map.remap(_crystalsCountText);
}

}  // namespace gb::game
