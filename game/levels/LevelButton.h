#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace gb::ui {
class Button;
class Text;
}  // namespace gb::ui

namespace gb::game {

class FightButtonEnergyCheck;
class FightEnergy;

/// One level button of the level map: shows the level number, a lock while the level cannot be played and
/// the stars of its stored result; pressing it spends a unit of fight energy and starts the level in its
/// arena. A level opens once the level before it has a star; level 1 is always open. A locked level shows
/// its lock alone: the empty star places under it show once it opens.
class LevelButton : public ComponentOf<LevelButton> {
public:
    /// The empty places of the three stars, under the stored and the animated ones.
    std::vector<GameObject*> starSlots;
    std::vector<GameObject*> simpleStars;
    std::vector<GameObject*> animatedStars;
    GameObject* lockImage = nullptr;
    /// The lock's opening clip, played by animateUnlock on the lock's interface animator.
    std::string lockClip = "Unlock";
    int buttonLevel = 1;
    ui::Text* levelText = nullptr;
    ui::Button* button = nullptr;
    FightEnergy* fightEnergy = nullptr;
    FightButtonEnergyCheck* energyCheck = nullptr;

    /// The analytics progression name of a level's arena ("Arena_3"), empty outside 1 … 111.
    static std::string progressionName(int level);

    void onFirstUpdate() override;
    void startLevel();
    void showStars();
    void animateStar1();
    void animateStar2();
    void animateStar3();
    void animateUnlock();
    void hideLockImage();
    /// The collect of the level before opens this one after `delaySeconds`. A button whose panel is hidden
    /// (its arena still closed) runs no delayed call, so it keeps the opening until it shows.
    void openAfterCollect(float delaySeconds);
    /// Shown again with an opening still due (its delayed call was dropped while hidden): opens now.
    void onActivated() override;

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    int result(int level) const;
    /// The stars of the fight the garage opened after (0 when none was fought).
    int fightStars() const;
    void setClickable(bool value);
    void showLock(bool locked);
    /// The empty star places show exactly while the lock does not.
    void matchStarSlotsToLock();
    void showAnimatedStar(int index);
    bool openPending_ = false;
    bool started_ = false;
};

}  // namespace gb::game
