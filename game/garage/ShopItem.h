#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace gb::ui {
class Button;
class Image;
class Text;
}  // namespace gb::ui

namespace gb::game {

/// What distinguishes the eight item classes.
struct ShopItemSettings {
    /// Model 0 is owned and active when its state key is first seen (head, body, hands, legs, battery).
    bool defaultsToModelZero = true;
    /// Models 0 … sweepModels − 1 lose "active" when this one is activated; 0 for the shield.
    int sweepModels = 12;
    /// A purchase attempt opens the item's upgrade panel (shoulder weapons, batteries, the shield).
    bool upgradeAfterPurchase = false;
    /// The state key has no model number (the shield).
    bool singleModel = false;
};

/// A card of a catalog panel: one model of one category with its price in coins or crystals. It keeps the
/// model's state in the store (0 not owned, 1 owned, 11 owned and active), shows the buy, activate or
/// upgrade button that fits, sells the model, makes it its category's only active model and opens its
/// upgrade panel.
class ShopItem : public Component {
public:
    /// State values of a model.
    static constexpr int kNotOwned = 0, kOwned = 1, kActive = 11;
    /// The category prefixes of the state keys, by category.
    static const std::vector<std::string>& categoryPrefixes();

    int category = 0;
    int model = 0;
    int price = 0;
    bool isCrystal = false;
    ui::Text* priceText = nullptr;
    ui::Image* priceButtonImage = nullptr;
    ui::Button* buyButton = nullptr;
    GameObject* priceButtonObject = nullptr;
    GameObject* activateButtonObject = nullptr;
    GameObject* upgradeButtonObject = nullptr;
    GameObject* lockImage = nullptr;
    GameObject* upgradePanel = nullptr;
    GameObject* rewardPanel = nullptr;
    std::vector<std::string> categoryKeys;
    std::string keyPrefix;

    const ShopItemSettings& settings() const { return settings_; }
    /// The store key of this card's state.
    std::string stateKey() const;

    void onCreated() override;
    void onActivated() override;

    void refresh();
    void refreshData() { refresh(); }
    void buy();
    void activate();
    void openUpgradePanel();
    void closeUpgradePanel();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

protected:
    void configure(const ShopItemSettings& settings) { settings_ = settings; }

private:
    void tellCatalog();
    ShopItemSettings settings_;
};

}  // namespace gb::game
