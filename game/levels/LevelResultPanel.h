#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::ui {
class Button;
class Text;
}  // namespace gb::ui

namespace gb::game {

class LevelButton;

/// Settles the last fight when the garage opens after it: keeps the level's best stars as its result, opens
/// the result panel that fits (victory, unfinished, failed) with the stars appearing one after another,
/// shows the fight's coins and crystals, doubles them once after a rewarded advert and pays them into the
/// wallet on collect, animating the level map. A result pays once: collecting closes the panels. A replay
/// that earns fewer stars than the level holds (or none) leaves the level's stars, and so the levels they
/// opened, as they were.
class LevelResultPanel : public ComponentOf<LevelResultPanel> {
public:
    GameObject* victoryPanel = nullptr;
    GameObject* notFinishedPanel = nullptr;
    GameObject* failedPanel = nullptr;
    std::vector<ui::Text*> levelTexts;
    std::vector<ui::Text*> coinRewards;
    std::vector<ui::Text*> crystalRewards;
    std::vector<GameObject*> oneStarImages, twoStarImages, threeStarImages;
    std::vector<GameObject*> doubleButtons;
    std::vector<GameObject*> doubledImages;
    /// The collect buttons of the result panels, made non-interactable once the result is paid.
    std::vector<ui::Button*> collectButtons;
    std::vector<LevelButton*> levelButtons;
    int fightCoinsCount = 0;
    int fightCrystalsCount = 0;

    /// The result was paid into the wallet.
    bool collected() const { return collected_; }
    /// The result was doubled.
    bool doubled() const { return doubled_; }

    /// The stars a level keeps after a fight that earned `fought` when it held `stored`: its best.
    static int keptStars(int stored, int fought);
    /// The fight earned fewer stars than the level already held: the map keeps showing the level's stars
    /// and the next level stays open, so the collect animates neither.
    static bool fightBelowBest(int stored, int fought) { return stored > fought; }

    void onCreated() override;
    void saveLevelResult();
    void showLevelResult();
    void updateTexts();
    void showStar1();
    void showStar2();
    void showStar3();
    void doubleReward();
    void collect();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    bool collected_ = false;
    bool doubled_ = false;
};

}  // namespace gb::game
