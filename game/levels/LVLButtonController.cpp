/*
 * Sets up a level-map button from stored results and starts its level when pressed. onFirstUpdate
 * compares the last fought level with the button's own to choose lock, clickability and stars; the
 * level after the last fought one can stay locked until OpenAfterCollect is called. That opening
 * is remembered in openPending_ and carried out by LockIMGAnimation, either through a delayed call
 * or when a hidden button becomes active. StartLVL asks the energy checker first and stores the
 * level before loading the arena.
 */
#include "game/levels/LVLButtonController.h"

#include "engine/core/Engine.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/FightKeys.h"
#include "game/flow/LevelTable.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightButtonEnergyChecker.h"
#include "game/levels/FightEnergyCountController.h"

namespace gb::game {

std::string LVLButtonController::progressionName(int level) {
    const int arena = levels::arenaOfLevel(level);
    return arena > 0 ? "Arena_" + std::to_string(arena) : std::string();
}

// The base key serves twice: with a level number added it holds that level's stars, and on its own
// it holds the level last fought.
int LVLButtonController::result(int level) const {
    return engine().store().getInt(keys::numbered(keys::kArenaLvlNum, level));
}

void LVLButtonController::setClickable(bool value) {
    if (_button) _button->setInteractable(value);
}

// Runs in two passes: the first sets lock and clickability from the neighbouring levels, the
// second handles the stars and overrides the first for level 1.
void LVLButtonController::onFirstUpdate() {
    _button = gameObject().getComponent<ui::Button>();
    const int n = _buttonLvlNum;
    const int last = engine().store().getInt(keys::kArenaLvlNum);
    if (_lvlNumTXT) _lvlNumTXT->text = std::to_string(n);

    // With level 4 just fought, button 5 comes here. A star on level 6 shows that 5 was already
    // open; otherwise 5 stays locked until the collect.
    if (last == n - 1) {
        // The level after the one just fought: its lock is opened by the result's collect animation.
        if (result(n + 1) > 0) {
            if (_lockIMG) _lockIMG->setActive(false);
            setClickable(true);
            log().info("Srabotalo!");
        } else {
            if (_lockIMG) _lockIMG->setActive(true);
            setClickable(false);
        }
    } else if (result(n - 1) != 0) {
        if (_lockIMG) _lockIMG->setActive(false);
        setClickable(true);
    } else {
        // The lock image is left as it was; just the click is turned off.
        setClickable(false);
    }

    if (last == n) {
        // The stars of the level just fought arrive with the collect animation.
        if (n == 1) {
            if (_lockIMG) _lockIMG->setActive(false);
            setClickable(true);
        }
    } else if (n == 1) {
        // With a stored last level of 0, button 1 may have been locked by the first pass as "the
        // next level"; this opens it again.
        if (_lockIMG) _lockIMG->setActive(false);
        setClickable(true);
        LoadSimpleStarsCount();
    } else {
        LoadSimpleStarsCount();
    }

    // Set after the state above is in place, so an activation before the first update cannot play
    // an unlock that this method would then undo.
    started_ = true;
    // Collected while this button's arena was closed: the level before has its star, so it opens now.
    if (openPending_) LockIMGAnimation();
}

void LVLButtonController::onActivated() {
    if (started_ && openPending_) LockIMGAnimation();
}

// The flag is set before the activity test, so a hidden button still has its opening recorded for
// onFirstUpdate or onActivated.
void LVLButtonController::OpenAfterCollect(float delaySeconds) {
    openPending_ = true;
    if (gameObject().activeInHierarchy()) invoke("LockIMGAnimation", delaySeconds);
}

// Stops at the shorter of the result and the list, and turns stars on without turning others off.
void LVLButtonController::LoadSimpleStarsCount() {
    const int stars = result(_buttonLvlNum);
    for (int i = 0; i < stars && i < static_cast<int>(_simpleStars.size()); ++i)
        if (_simpleStars[i]) _simpleStars[i]->setActive(true);
}

void LVLButtonController::showAnimatedStar(int index) {
    if (index < static_cast<int>(_animatedStars.size()) && _animatedStars[index])
        _animatedStars[index]->setActive(true);
}

void LVLButtonController::LoadAnimatedStar1() {
    showAnimatedStar(0);
}
void LVLButtonController::LoadAnimatedStar2() {
    showAnimatedStar(1);
}
void LVLButtonController::LoadAnimatedStar3() {
    showAnimatedStar(2);
}

void LVLButtonController::LockIMGAnimation() {
    // Cleared first, so showing the button again does not replay the unlock.
    openPending_ = false;
    if (_lockIMG)
        if (auto* animator = _lockIMG->getComponent<ui::Animator>()) animator->play(_lockClip);
    setClickable(true);
    // The lock stays active for one second to let its clip be seen, while the button can already
    // be pressed.
    invoke("DisableLockImage", 1.0f);
}

void LVLButtonController::DisableLockImage() {
    if (_lockIMG) _lockIMG->setActive(false);
}

void LVLButtonController::StartLVL() {
    if (!_energyChecker) return;
    // The check updates _isLvlCanBeStarted, so the flag must be read after this call.
    _energyChecker->OnFightButtonClick();
    if (!_energyChecker->_isLvlCanBeStarted) return;
    const int n = _buttonLvlNum;
    ProgressStore& store = engine().store();
    // Stored before the scene loads, because the map later reads this key to tell which level was
    // just fought.
    store.setInt(keys::kArenaLvlNum, n);
    clearFightKeys(store);
    if (_energyController) _energyController->SaveEneargyCountData();
    engine().analytics().progressionStart(progressionName(n), "Lvl_" + std::to_string(n));
    // The garage that opens after this fight shows its result.
    engine().values().get<GarageRunFlags>().isFiting = true;
    const int arena = levels::arenaOfLevel(n);
    if (arena > 0) engine().loadScene(scene::arena(arena));
}

const OperationTable* LVLButtonController::operations() const {
    // The invoke calls above use these names, so a changed string must change in both places.
    static const OperationTable table =
        OperationTable()
            .add("StartLVL", &LVLButtonController::StartLVL)
            .add("LoadSimpleStarsCount", &LVLButtonController::LoadSimpleStarsCount)
            .add("LoadAnimatedStar1", &LVLButtonController::LoadAnimatedStar1)
            .add("LoadAnimatedStar2", &LVLButtonController::LoadAnimatedStar2)
            .add("LoadAnimatedStar3", &LVLButtonController::LoadAnimatedStar3)
            .add("LockIMGAnimation", &LVLButtonController::LockIMGAnimation)
            .add("DisableLockImage", &LVLButtonController::DisableLockImage);
    return &table;
}

void LVLButtonController::remapReferences(const CloneMap& map) {
    map.remapAll(_simpleStars);
    map.remapAll(_animatedStars);
    map.remap(_lockIMG);
    map.remap(_lvlNumTXT);
    map.remap(_button);
    map.remap(_energyController);
    map.remap(_energyChecker);
}

}  // namespace gb::game
