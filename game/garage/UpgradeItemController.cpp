/*
 * Keeps one stat's upgrade level in the progress store and turns it into a shown value, a gain, a
 * price, lit stars and a purchase. Activation loads the level, which recalculates the numbers and
 * refreshes stars and texts, and then colours the price against the shared coin total. Loading
 * must come first, because the colouring compares the coins with the price that loading has just
 * worked out. A purchase stores the new level and runs the same two steps again.
 */
#include "game/garage/UpgradeItemController.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/garage/CoinsController.h"
#include "game/garage/StartButt.h"

#include <algorithm>

namespace gb::game {

int UpgradeItemController::scaleRound(int x, float factor) {
    // The product is taken in single precision, as the value is shown: 225 × 1.5 is 337.5 and rounds to 338.
    const float product = static_cast<float>(x) * factor;
    return roundToInt(static_cast<double>(product));
}

// Rounding after each step changes the result: 15 with factor 1.5 and 2 steps goes 22.5 → 22 → 33,
// while 15 × 2.25 rounded once would give 34. With 0 steps `start` comes back unchanged.
int UpgradeItemController::scaledTimes(int start, float factor, int steps) {
    int v = start;
    for (int i = 0; i < steps; ++i) v = scaleRound(v, factor);
    return v;
}

void UpgradeItemController::onActivated() {
    CheckUpgradeLvl();
    CheckPrice();
}

void UpgradeItemController::onFirstUpdate() {
    if (_buyButton)
        if (auto* image = dynamic_cast<ui::Image*>(_buyButton->lookDrawable())) _buyImage = image;
}

void UpgradeItemController::CheckUpgradeLvl() {
    ProgressStore& store = engine().store();
    if (store.hasKey(_itemID)) {
        _lvlOfUpgrade = store.getInt(_itemID);
    } else {
        _lvlOfUpgrade = 1;
        // Level 1 is written at once, so the next load finds the key.
        store.setInt(_itemID, 1);
    }
    Calculate();
    EnableStars();
    UpdateUiData();
}

void UpgradeItemController::Calculate() {
    const int steps = _lvlOfUpgrade - 1;
    if (static_cast<int>(_levelValues.size()) >= kTopLevel) {
        // A stored level outside 1 … 5 shows the nearest level rather than reading past the table.
        const int level = std::clamp(_lvlOfUpgrade, 1, kTopLevel);
        _calculatedItemValue = _levelValues[level - 1];
        // The gain is a difference, not a total: values 10, 12, 15, 19, 24 at level 2 show 12 now
        // and +3 next. Level 5 has no next entry.
        _futureValue = level < kTopLevel ? _levelValues[level] - _calculatedItemValue : 0;
    } else {
        _calculatedItemValue = scaledTimes(_startItemValue, _upgradeCoefficient, steps);
        _futureValue = scaleRound(_calculatedItemValue, _upgradeCoefficient) - _calculatedItemValue;
    }
    _futurePrice = scaledTimes(_startPrice, _priceCoefficient, steps);
}

void UpgradeItemController::EnableStars() {
    UpdateUiData();
    for (int i = 0; i < _lvlOfUpgrade && i < static_cast<int>(_starsImages.size()); ++i)
        if (_starsImages[i]) _starsImages[i]->setActive(true);
}

void UpgradeItemController::UpdateUiData() {
    if (_currentValueText) _currentValueText->text = std::to_string(_calculatedItemValue);
    // At level 5 nothing is left to buy, so the early return also leaves the gain and price texts
    // as they were.
    if (_lvlOfUpgrade > kTopLevel - 1) {
        if (_buyButtObj) _buyButtObj->setActive(false);
        if (_futureValueText) _futureValueText->setEnabled(false);
        return;
    }
    if (_futureValueText) {
        std::string plus = "+";
        plus += std::to_string(_futureValue);
        _futureValueText->text = std::move(plus);
    }
    if (_priceText) _priceText->text = std::to_string(_futurePrice);
}

void UpgradeItemController::CheckPrice() {
    const int coins = engine().values().get<WalletTotals>().coinsCount;
    // Coins equal to the price are enough.
    if (coins < _futurePrice) {
        if (_priceText) _priceText->color = glm::vec4(128, 0, 0, 255) / 255.0f;
        if (_buyImage) _buyImage->color = glm::vec4(255, 122, 102, 192) / 255.0f;
        return;
    }
    if (_buyButton) _buyButton->setInteractable(true);
    if (_priceText) _priceText->color = glm::vec4(9, 112, 0, 255) / 255.0f;
    if (_buyImage) _buyImage->color = glm::vec4(104, 255, 106, 192) / 255.0f;
}

void UpgradeItemController::BuyUpgrade() {
    WalletTotals& wallet = engine().values().get<WalletTotals>();
    if (wallet.coinsCount < _futurePrice) {
        if (_bonusRewardPanel) _bonusRewardPanel->setActive(true);
        return;
    }
    StartButt::SetStarAudio(engine());
    ++_lvlOfUpgrade;
    // The old price must be taken before CheckUpgradeLvl replaces _futurePrice, and the new level
    // stored before it too, since it reads the level back from the store.
    wallet.coinsCount -= _futurePrice;
    CoinsController::SaveCoins(engine());
    engine().store().setInt(_itemID, _lvlOfUpgrade);
    CheckUpgradeLvl();
    CheckPrice();
}

const OperationTable* UpgradeItemController::operations() const {
    static const OperationTable table =
        OperationTable().add("BuyUpgrade", &UpgradeItemController::BuyUpgrade);
    return &table;
}

void UpgradeItemController::remapReferences(const CloneMap& map) {
    map.remap(_buyButton);
    map.remap(_buyButtObj);
    map.remap(_buyImage);
    map.remap(_currentValueText);
    map.remap(_futureValueText);
    map.remap(_priceText);
    map.remapAll(_starsImages);
    map.remap(_bonusRewardPanel);
}

}  // namespace gb::game
