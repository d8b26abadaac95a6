/*
 * Shows and sells the upgrades of one stat, with the progress store as the source of the level and
 * the shared wallet totals as the source of the coins. Activating the row reads the level, derives
 * value, gain and price from it, lights the stars, fills the texts and finally colours the price.
 * Buying pays, saves the wallet, stores the raised level and then goes through the same loading
 * and colouring, so the row shows what was stored.
 */
#include "game/garage/UpgradeRow.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/Wallet.h"

#include <algorithm>

namespace gb::game {

int UpgradeRow::scaleRound(int x, float factor) {
    // The product is taken in single precision, as the value is shown: 225 × 1.5 is 337.5 and rounds to 338.
    const float product = static_cast<float>(x) * factor;
    return roundToInt(static_cast<double>(product));
}

int UpgradeRow::scaledTimes(int start, float factor, int steps) {
    int v = start;
    for (int i = 0; i < steps; ++i) v = scaleRound(v, factor);
    return v;
}

// The order matters: updateBuyButton compares the coins with futurePrice, which loadLevel has to
// compute first.
void UpgradeRow::onActivated() {
    loadLevel();
    updateBuyButton();
}

void UpgradeRow::onFirstUpdate() {
    if (buyButton)
        if (auto* image = dynamic_cast<ui::Image*>(buyButton->lookDrawable())) buyImage = image;
}

void UpgradeRow::loadLevel() {
    ProgressStore& store = engine().store();
    if (store.hasKey(key)) {
        upgradeLevel = store.getInt(key);
    } else {
        upgradeLevel = 1;
        store.setInt(key, 1);
    }
    calculate();
    showStars();
    updateTexts();
}

void UpgradeRow::calculate() {
    // A stored level outside 1 … 5 shows the nearest level: no reading past the table, no overflow of the
    // step count, and no billions of price steps for a level an edited save made huge.
    const int level = std::clamp(upgradeLevel, 1, kTopLevel);
    // Value and price take one step per level above the first. Level 3 with startPrice 100 and
    // priceFactor 1.5 takes 2 steps, 100 → 150 → 225; a stored level of 9 is treated as 5 and
    // takes 4.
    const int steps = level - 1;
    if (static_cast<int>(levelValues.size()) >= kTopLevel) {
        value = levelValues[level - 1];
        futureValue = level < kTopLevel ? levelValues[level] - value : 0;
    } else {
        value = scaledTimes(startValue, valueFactor, steps);
        futureValue = scaleRound(value, valueFactor) - value;
    }
    futurePrice = scaledTimes(startPrice, priceFactor, steps);
}

void UpgradeRow::showStars() {
    updateTexts();
    // Stars are only switched on here, and the list's size bounds the loop, so a level above the
    // number of stars lights them all.
    for (int i = 0; i < upgradeLevel && i < static_cast<int>(stars.size()); ++i)
        if (stars[i]) stars[i]->setActive(true);
}

void UpgradeRow::updateTexts() {
    if (currentValueText) currentValueText->text = std::to_string(value);
    if (upgradeLevel > kTopLevel - 1) {
        if (buyButtonObject) buyButtonObject->setActive(false);
        if (futureValueText) futureValueText->setEnabled(false);
        return;
    }
    if (futureValueText) {
        std::string plus = "+";
        plus += std::to_string(futureValue);
        futureValueText->text = std::move(plus);
    }
    if (priceText) priceText->text = std::to_string(futurePrice);
}

void UpgradeRow::updateBuyButton() {
    const int coins = engine().values().get<WalletTotals>().coinsCount;
    // The same solid, readable colours as a card's price.
    if (coins < futurePrice) {
        if (priceText) priceText->color = glm::vec4(90, 10, 0, 255) / 255.0f;
        if (buyImage) buyImage->color = glm::vec4(255, 122, 102, 255) / 255.0f;
        return;
    }
    // The button is made usable before the colours change; the tints are given as 0 … 255 channels
    // and divided down to 0 … 1.
    if (buyButton) buyButton->setInteractable(true);
    if (priceText) priceText->color = glm::vec4(5, 80, 0, 255) / 255.0f;
    if (buyImage) buyImage->color = glm::vec4(104, 255, 106, 255) / 255.0f;
}

void UpgradeRow::buy() {
    WalletTotals& wallet = engine().values().get<WalletTotals>();
    if (wallet.coinsCount < futurePrice) {
        if (bonusRewardPanel) bonusRewardPanel->setActive(true);
        return;
    }
    GarageMenu::playStarSound(engine());
    // The level bought is the one after the level shown, whatever out-of-range number the save held.
    upgradeLevel = std::clamp(upgradeLevel, 1, kTopLevel) + 1;
    // The price is widened to 64 bits before it is negated, because negating the lowest 32-bit
    // value would overflow. This line must stay ahead of loadLevel, which overwrites futurePrice
    // with the price of the following level.
    wallet.coinsCount = Wallet::saturated(wallet.coinsCount, -static_cast<std::int64_t>(futurePrice));
    Wallet::saveTotals(engine());
    engine().store().setInt(key, upgradeLevel);
    loadLevel();
    updateBuyButton();
}

const OperationTable* UpgradeRow::operations() const {
    // The operation's name is "BuyUpgrade" although the method is `buy`, so renaming the method
    // must leave this string alone.
    static const OperationTable table = OperationTable().add("BuyUpgrade", &UpgradeRow::buy);
    return &table;
}

void UpgradeRow::remapReferences(const CloneMap& map) {
    map.remap(buyButton);
    map.remap(buyButtonObject);
    map.remap(buyImage);
    map.remap(currentValueText);
    map.remap(futureValueText);
    map.remap(priceText);
    map.remapAll(stars);
    map.remap(bonusRewardPanel);
}

}  // namespace gb::game
