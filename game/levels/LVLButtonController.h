#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace gb::ui {
class Button;
class Text;
}  // namespace gb::ui

namespace gb::game {

class FightButtonEnergyChecker;
class FightEnergyCountController;

/// One level button of the level map: shows the level number, a lock while the level cannot be played and
/// the stars of its stored result; pressing it spends a unit of fight energy and starts the level in its
/// arena. A level opens once the level before it has a star; level 1 is always open.
class LVLButtonController : public ComponentOf<LVLButtonController> {
public:
    std::vector<GameObject*> _simpleStars;
    std::vector<GameObject*> _animatedStars;
    GameObject* _lockIMG = nullptr;
    /// The lock's opening clip, played by LockIMGAnimation on the lock's interface animator.
    std::string _lockClip = "Unlock";
    int _buttonLvlNum = 1;
    ui::Text* _lvlNumTXT = nullptr;
    ui::Button* _button = nullptr;
    FightEnergyCountController* _energyController = nullptr;
    FightButtonEnergyChecker* _energyChecker = nullptr;

    /// The analytics progression name of a level's arena ("Arena_3"), empty outside 1 … 111.
    static std::string progressionName(int level);

    void onFirstUpdate() override;
    void StartLVL();
    void LoadSimpleStarsCount();
    void LoadAnimatedStar1();
    void LoadAnimatedStar2();
    void LoadAnimatedStar3();
    void LockIMGAnimation();
    void DisableLockImage();
    /// The collect of the level before opens this one after `delaySeconds`. A button whose panel is hidden
    /// (its arena still closed) runs no delayed call, so it keeps the opening until it shows.
    void OpenAfterCollect(float delaySeconds);
    /// Shown again with an opening still due (its delayed call was dropped while hidden): opens now.
    void onActivated() override;

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    int result(int level) const;
    void setClickable(bool value);
    void showAnimatedStar(int index);
    bool openPending_ = false;
    bool started_ = false;
};

}  // namespace gb::game
