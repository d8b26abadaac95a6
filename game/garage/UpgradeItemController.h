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

/// One upgrade row of an item's upgrade panel: the level 1 … 5 of one stat under its own store key, the
/// stat's value at that level, what the next level adds and costs, one star per level, and the purchase of
/// the next level for coins.
class UpgradeItemController : public ComponentOf<UpgradeItemController> {
public:
    /// The highest level.
    static constexpr int kTopLevel = 5;

    std::string _itemID;
    int _startItemValue = 0;
    float _upgradeCoefficient = 1.0f;
    /// The stat's shown value at levels 1 … 5, the fight's own numbers; when it does not hold five values
    /// the shown value grows from `_startItemValue` by `_upgradeCoefficient` instead.
    std::vector<int> _levelValues;
    int _startPrice = 0;
    float _priceCoefficient = 1.0f;
    int _lvlOfUpgrade = 1;
    int _calculatedItemValue = 0;
    int _futureValue = 0;
    int _futurePrice = 0;
    ui::Button* _buyButton = nullptr;
    GameObject* _buyButtObj = nullptr;
    ui::Image* _buyImage = nullptr;
    ui::Text* _currentValueText = nullptr;
    ui::Text* _futureValueText = nullptr;
    ui::Text* _priceText = nullptr;
    std::vector<GameObject*> _starsImages;
    GameObject* _bonusRewardPanel = nullptr;

    /// x × factor in single precision, rounded to the nearest whole number, halves to even.
    static int scaleRound(int x, float factor);
    /// `onFirstUpdate` scaled `steps` times, rounding after each step.
    static int scaledTimes(int start, float factor, int steps);

    void onActivated() override;
    void onFirstUpdate() override;

    void CheckUpgradeLvl();
    void Calculate();
    void EnableStars();
    void UpdateUiData();
    void CheckPrice();
    void BuyUpgrade();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
