#include "game/garage/ShopItem.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"
#include "game/garage/CoinsController.h"
#include "game/garage/StartButt.h"

namespace gb::game {
namespace {

glm::vec4 rgba(int r, int g, int b, int a) {
    return glm::vec4(r, g, b, a) / 255.0f;
}

void show(GameObject* o, bool visible) {
    if (o) o->setActive(visible);
}

}  // namespace

const std::vector<std::string>& ShopItem::categoryPrefixes() {
    static const std::vector<std::string> prefixes = {
        std::string(keys::kHeadPrefs),    std::string(keys::kBodyPrefs),
        std::string(keys::kHandsPrefs),   std::string(keys::kPelvisPrefs),
        std::string(keys::kWeaponsPrefs), std::string(keys::kShoulderWeaponsPrefs),
        std::string(keys::kBattaryPrefs), std::string(keys::kShieldPrefs)};
    return prefixes;
}

std::string ShopItem::stateKey() const {
    return settings_.singleModel ? _myKey : _myKey + std::to_string(ItemNum);
}

void ShopItem::onCreated() {
    _generalItemsKeys = categoryPrefixes();
}

void ShopItem::onActivated() {
    if (ItemID >= 0 && ItemID < static_cast<int>(_generalItemsKeys.size()))
        _myKey = _generalItemsKeys[ItemID];
    UpdateItemData();
}

void ShopItem::UpdateItemData() {
    if (_priceText) _priceText->text = std::to_string(_price);
    ProgressStore& store = engine().store();
    const std::string key = stateKey();
    if (settings_.defaultsToModelZero && !store.hasKey(key)) {
        if (ItemNum == 0) {
            store.setInt(key, kActive);
            log().info("Its Working - ");
        } else {
            store.setInt(key, kNotOwned);
        }
    }
    const int v = store.getInt(key);
    if (v == kOwned) {
        show(_priceButtonObj, false);
        show(_activateButtObj, true);
        show(_upgradeButtonObj, false);
        show(_lockIamge, false);
    } else if (v == kActive) {
        show(_priceButtonObj, false);
        show(_activateButtObj, false);
        show(_upgradeButtonObj, true);
        show(_lockIamge, false);
    } else if (v == kNotOwned) {
        show(_priceButtonObj, true);
        show(_activateButtObj, false);
        show(_upgradeButtonObj, false);
        show(_lockIamge, true);
        const WalletTotals& wallet = engine().values().get<WalletTotals>();
        const bool canPay = (isCrystal ? wallet.crystalsCount : wallet.coinsCount) >= _price;
        glm::vec4 text, button;
        if (isCrystal) {
            text = canPay ? rgba(31, 35, 77, 255) : rgba(154, 29, 24, 255);
            button = canPay ? rgba(92, 118, 255, 192) : rgba(55, 80, 212, 192);
        } else {
            text = canPay ? rgba(9, 112, 0, 255) : rgba(112, 18, 0, 255);
            button = canPay ? rgba(104, 255, 106, 192) : rgba(255, 122, 102, 192);
        }
        if (_priceText) _priceText->color = text;
        if (_priceButtonImage) _priceButtonImage->color = button;
        // Never made non-interactable here: a player who cannot pay still presses it and is shown where to
        // earn more.
        if (canPay && _buyButton) _buyButton->setInteractable(true);
    }
}

void ShopItem::BuyButton() {
    WalletTotals& wallet = engine().values().get<WalletTotals>();
    std::int32_t& total = isCrystal ? wallet.crystalsCount : wallet.coinsCount;
    if (total < _price) {
        show(_getRewardPanel, true);
        log().info(isCrystal ? "No crystals" : "No coins!");
    } else {
        engine().store().setInt(stateKey(), kOwned);
        total = CoinsController::saturated(total, -static_cast<std::int64_t>(_price));
        CoinsController::SaveCoins(engine());
        ActivateButton();
    }
    UpdateItemData();
    if (settings_.upgradeAfterPurchase) UpgradeButt();
    StartButt::SetStarAudio(engine());
}

void ShopItem::ActivateButton() {
    StartButt::SetAktivateButtonAudioClip(engine());
    ProgressStore& store = engine().store();
    if (ItemID >= 0 && ItemID < static_cast<int>(_generalItemsKeys.size())) {
        for (int m = 0; m < settings_.sweepModels; ++m) {
            const std::string key = _generalItemsKeys[ItemID] + std::to_string(m);
            const int v = store.getInt(key);
            if (v == kNotOwned)
                store.setInt(key, kNotOwned);
            else if (v == kOwned || v == kActive)
                store.setInt(key, kOwned);
        }
    }
    store.setInt(stateKey(), kActive);
    tellCatalog();
    UpdateItemData();
}

void ShopItem::tellCatalog() {
    const auto& panels = engine().values().get<CatalogInstances>().panels;
    if (ItemID < 0 || ItemID >= static_cast<int>(panels.size()) || !panels[ItemID]) return;
    panels[ItemID]->SetActiveModel(ItemNum);
}

void ShopItem::UpgradeButt() {
    show(_upgradePanel, true);
    StartButt::SetButtonAudio(engine());
}

void ShopItem::CloseUpgradePanel() {
    show(_upgradePanel, false);
    StartButt::SetButtonAudio(engine());
}

const OperationTable* ShopItem::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("BuyButton", &ShopItem::BuyButton)
                                            .add("ActivateButton", &ShopItem::ActivateButton)
                                            .add("UpgradeButt", &ShopItem::UpgradeButt)
                                            .add("CloseUpgradePanel", &ShopItem::CloseUpgradePanel)
                                            .add("UpdateData", &ShopItem::UpdateData)
                                            .add("UpdateItemData", &ShopItem::UpdateItemData);
    return &table;
}

void ShopItem::remapReferences(const CloneMap& map) {
    map.remap(_priceText);
    map.remap(_priceButtonImage);
    map.remap(_buyButton);
    for (GameObject** o : {&_priceButtonObj, &_activateButtObj, &_upgradeButtonObj, &_lockIamge,
                           &_upgradePanel, &_getRewardPanel})
        map.remap(*o);
}

}  // namespace gb::game
