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
class UpgradeRow : public ComponentOf<UpgradeRow> {
public:
    /// The highest level.
    static constexpr int kTopLevel = 5;

    std::string key;
    int startValue = 0;
    float valueFactor = 1.0f;
    /// The stat's shown value at levels 1 … 5, the fight's own numbers; when it does not hold five values
    /// the shown value grows from `startValue` by `valueFactor` instead.
    std::vector<int> levelValues;
    int startPrice = 0;
    float priceFactor = 1.0f;
    int upgradeLevel = 1;
    int value = 0;
    int futureValue = 0;
    int futurePrice = 0;
    ui::Button* buyButton = nullptr;
    GameObject* buyButtonObject = nullptr;
    ui::Image* buyImage = nullptr;
    ui::Text* currentValueText = nullptr;
    ui::Text* futureValueText = nullptr;
    ui::Text* priceText = nullptr;
    std::vector<GameObject*> stars;
    GameObject* bonusRewardPanel = nullptr;

    /// x × factor in single precision, rounded to the nearest whole number, halves to even.
    static int scaleRound(int x, float factor);
    /// `onFirstUpdate` scaled `steps` times, rounding after each step.
    static int scaledTimes(int start, float factor, int steps);

    void onActivated() override;
    void onFirstUpdate() override;

    void loadLevel();
    void calculate();
    void showStars();
    void updateTexts();
    void updateBuyButton();
    void buy();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
