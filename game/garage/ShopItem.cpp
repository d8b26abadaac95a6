/*
 * Keeps one shop card in step with its state key in the store and with the shared wallet.
 * Activation of the card resolves the key prefix and calls refresh(), which turns the stored state
 * into visible buttons. buy() takes the price, marks the model owned and hands over to activate(),
 * which demotes the category's other models, marks this one active and tells the catalog panel.
 * Both end in refresh(), so the card is redrawn from the store and not from remembered state.
 */
#include "game/garage/ShopItem.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/Wallet.h"

namespace gb::game {
namespace {

// Converts 0–255 channels to the 0–1 range: 255 becomes 1.0 and 51 becomes 0.2.
glm::vec4 rgba(int r, int g, int b, int a) {
    return glm::vec4(r, g, b, a) / 255.0f;
}

void show(GameObject* o, bool visible) {
    if (o) o->setActive(visible);
}

}  // namespace

// The position in this list is the category number, for example 3 for the pelvis and 7 for the
// shield. Reordering it would make cards read and write another category's saved state.
const std::vector<std::string>& ShopItem::categoryPrefixes() {
    static const std::vector<std::string> prefixes = {
        std::string(keys::kHeadPrefs),    std::string(keys::kBodyPrefs),
        std::string(keys::kHandsPrefs),   std::string(keys::kPelvisPrefs),
        std::string(keys::kWeaponsPrefs), std::string(keys::kShoulderWeaponsPrefs),
        std::string(keys::kBatteryPrefs), std::string(keys::kShieldPrefs)};
    return prefixes;
}

// Model 2 of category 5 uses the shoulder-weapon prefix followed by "2", while a single-model card
// uses the bare prefix.
std::string ShopItem::stateKey() const {
    return settings_.singleModel ? keyPrefix : keyPrefix + std::to_string(model);
}

void ShopItem::onCreated() {
    categoryKeys = categoryPrefixes();
}

void ShopItem::onActivated() {
    // The prefix must be set before refresh() builds the key from it. A category outside the list
    // leaves keyPrefix as it was.
    if (category >= 0 && category < static_cast<int>(categoryKeys.size())) keyPrefix = categoryKeys[category];
    refresh();
}

void ShopItem::refresh() {
    if (priceText) priceText->text = std::to_string(price);
    ProgressStore& store = engine().store();
    const std::string key = stateKey();
    // Seeding happens only while the key is missing, so saved progress is not overwritten: model 0
    // starts at 11 and the others at 0.
    if (settings_.defaultsToModelZero && !store.hasKey(key)) {
        if (model == 0) {
            store.setInt(key, kActive);
            log().info("Its Working - ");
        } else {
            store.setInt(key, kNotOwned);
        }
    }
    // A value other than 0, 1 or 11 matches no branch below and leaves the buttons and the lock as
    // they were.
    const int v = store.getInt(key);
    if (v == kOwned) {
        show(priceButtonObject, false);
        show(activateButtonObject, true);
        show(upgradeButtonObject, false);
        show(lockImage, false);
    } else if (v == kActive) {
        show(priceButtonObject, false);
        show(activateButtonObject, false);
        show(upgradeButtonObject, true);
        show(lockImage, false);
    } else if (v == kNotOwned) {
        show(priceButtonObject, true);
        show(activateButtonObject, false);
        show(upgradeButtonObject, false);
        show(lockImage, true);
        const WalletTotals& wallet = engine().values().get<WalletTotals>();
        // An exact balance is enough, which agrees with the test in buy(): a total of 300 pays a
        // price of 300.
        const bool canPay = (isCrystal ? wallet.crystalsCount : wallet.coinsCount) >= price;
        // The button's colour says whether the price can be paid; the price stays readable on both. The
        // buttons are solid, so the card behind never darkens them under the price, and a crystal price that
        // cannot be paid is light on deep blue rather than red on blue.
        glm::vec4 text, button;
        if (isCrystal) {
            text = canPay ? rgba(31, 35, 77, 255) : rgba(255, 215, 210, 255);
            button = canPay ? rgba(140, 165, 255, 255) : rgba(55, 80, 212, 255);
        } else {
            text = canPay ? rgba(5, 80, 0, 255) : rgba(90, 10, 0, 255);
            button = canPay ? rgba(104, 255, 106, 255) : rgba(255, 122, 102, 255);
        }
        if (priceText) priceText->color = text;
        if (priceButtonImage) priceButtonImage->color = button;
        // Never made non-interactable here: a player who cannot pay still presses it and is shown where to
        // earn more.
        if (canPay && buyButton) buyButton->setInteractable(true);
    }
}

void ShopItem::buy() {
    WalletTotals& wallet = engine().values().get<WalletTotals>();
    // A reference, so the deduction below changes the shared wallet itself.
    std::int32_t& total = isCrystal ? wallet.crystalsCount : wallet.coinsCount;
    if (total < price) {
        show(rewardPanel, true);
        log().info(isCrystal ? "No crystals" : "No coins!");
    } else {
        engine().store().setInt(stateKey(), kOwned);
        // The price is widened to 64 bits before it is negated, so the negation cannot overflow.
        // With 500 coins and a price of 300, the delta is -300.
        total = Wallet::saturated(total, -static_cast<std::int64_t>(price));
        Wallet::saveTotals(engine());
        activate();
    }
    refresh();
    // Reached after a refused attempt too, so a card with this setting opens its upgrade panel
    // whether or not the price was paid.
    if (settings_.upgradeAfterPurchase) openUpgradePanel();
    GarageMenu::playStarSound(engine());
}

void ShopItem::activate() {
    GarageMenu::playChestSound(engine());
    ProgressStore& store = engine().store();
    if (category >= 0 && category < static_cast<int>(categoryKeys.size())) {
        // Takes "active" away from the category's models while keeping ownership: states 1, 11, 0
        // become 1, 1, 0. A sweep count of 0 skips the loop, which suits the shield because its
        // key has no number.
        for (int m = 0; m < settings_.sweepModels; ++m) {
            const std::string key = categoryKeys[category] + std::to_string(m);
            const int v = store.getInt(key);
            if (v == kNotOwned)
                store.setInt(key, kNotOwned);
            else if (v == kOwned || v == kActive)
                store.setInt(key, kOwned);
        }
    }
    // Must follow the sweep, which would otherwise turn this card's 11 back into 1.
    store.setInt(stateKey(), kActive);
    tellCatalog();
    refresh();
}

// Panels are looked up by category number in a shared registry. With no panel registered there the
// call does nothing, and the stored state stands without a preview update.
void ShopItem::tellCatalog() {
    const auto& panels = engine().values().get<CatalogInstances>().panels;
    if (category < 0 || category >= static_cast<int>(panels.size()) || !panels[category]) return;
    panels[category]->setActiveModel(model);
}

void ShopItem::openUpgradePanel() {
    show(upgradePanel, true);
    GarageMenu::playButtonSound(engine());
}

void ShopItem::closeUpgradePanel() {
    show(upgradePanel, false);
    GarageMenu::playButtonSound(engine());
}

const OperationTable* ShopItem::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("BuyButton", &ShopItem::buy)
                                            .add("ActivateButton", &ShopItem::activate)
                                            .add("UpgradeButt", &ShopItem::openUpgradePanel)
                                            .add("CloseUpgradePanel", &ShopItem::closeUpgradePanel)
                                            .add("UpdateData", &ShopItem::refreshData)
                                            .add("UpdateItemData", &ShopItem::refresh);
    return &table;
}

void ShopItem::remapReferences(const CloneMap& map) {
    map.remap(priceText);
    map.remap(priceButtonImage);
    map.remap(buyButton);
    for (GameObject** o : {&priceButtonObject, &activateButtonObject, &upgradeButtonObject, &lockImage,
                           &upgradePanel, &rewardPanel})
        map.remap(*o);
}

}  // namespace gb::game
