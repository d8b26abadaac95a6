/*
 * Sets up a level-map button from stored results and starts its level when pressed. onFirstUpdate
 * weighs the last fought level, the kept results and the stars of the latest fight to decide what
 * shows at once and what waits for the collect animation. An awaited opening is held in
 * openPending_ until animateUnlock runs, by delayed call or when a hidden button becomes active.
 * The empty star places follow the lock, except during the unlock animation, when both are
 * visible. startLevel checks energy, stores the level, then loads its arena.
 */
#include "game/levels/LevelButton.h"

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
#include "game/levels/FightButtonEnergyCheck.h"
#include "game/levels/FightEnergy.h"

namespace gb::game {

std::string LevelButton::progressionName(int level) {
    const int arena = levels::arenaOfLevel(level);
    return arena > 0 ? "Arena_" + std::to_string(arena) : std::string();
}

int LevelButton::result(int level) const {
    return engine().store().getInt(keys::numbered(keys::kArenaLevelNumber, level));
}

int LevelButton::fightStars() const {
    return engine().store().getInt(keys::kStarsCount);
}

void LevelButton::setClickable(bool value) {
    if (button) button->setInteractable(value);
}

void LevelButton::showLock(bool locked) {
    if (lockImage) lockImage->setActive(locked);
    matchStarSlotsToLock();
}

// Reads the lock's own active flag, not its visibility in the hierarchy, so the answer holds while
// the panel is hidden. A missing lock image counts as open.
void LevelButton::matchStarSlotsToLock() {
    const bool locked = lockImage && lockImage->activeSelf();
    for (GameObject* slot : starSlots)
        if (slot) slot->setActive(!locked);
}

void LevelButton::onFirstUpdate() {
    button = gameObject().getComponent<ui::Button>();
    const int n = buttonLevel;
    const int last = engine().store().getInt(keys::kArenaLevelNumber);
    if (levelText) levelText->text = std::to_string(n);

    // With level 4 just fought, button 5 comes here. If level 4 kept 3 stars and this fight earned
    // 2, 5 opens at once; with 2 kept and 2 earned it waits for the collect.
    if (last == n - 1) {
        // The level after the one just fought: its lock is opened by the result's collect animation, unless
        // the level before kept better stars of an earlier fight, which opened it then.
        if (result(n + 1) > 0 || result(n - 1) > fightStars()) {
            showLock(false);
            setClickable(true);
            if (result(n + 1) > 0) log().info("Srabotalo!");
        } else {
            showLock(true);
            setClickable(false);
        }
    } else if (result(n - 1) != 0) {
        showLock(false);
        setClickable(true);
    } else {
        // The lock image keeps the state it had, so the star places are matched to it at the end
        // of the method.
        setClickable(false);
    }

    if (last == n) {
        // The stars of the level just fought arrive with the collect animation; stars kept from an earlier,
        // better fight stay in sight.
        if (n == 1) {
            showLock(false);
            setClickable(true);
        }
        // A kept 3 against 2 from this fight shows the 3 now; equal counts show nothing yet,
        // leaving the stars to the animation.
        if (result(n) > fightStars()) showStars();
    } else if (n == 1) {
        // With a stored last level of 0, the first block may have locked button 1 as the next
        // level; this opens it again.
        showLock(false);
        setClickable(true);
        showStars();
    } else {
        showStars();
    }
    // Needed for the branch that never calls showLock; for the others it repeats a match already
    // made.
    matchStarSlotsToLock();

    // Until this is set, onActivated leaves a due opening alone, so the setup above cannot lock
    // the button again after its unlock.
    started_ = true;
    // Collected while this button's arena was closed: the level before has its star, so it opens now.
    if (openPending_) animateUnlock();
}

void LevelButton::onActivated() {
    if (started_ && openPending_) animateUnlock();
}

// The pending flag comes first, so a button that is hidden now still opens later, without the
// delay.
void LevelButton::openAfterCollect(float delaySeconds) {
    openPending_ = true;
    if (gameObject().activeInHierarchy()) invoke("LockIMGAnimation", delaySeconds);
}

void LevelButton::showStars() {
    const int stars = result(buttonLevel);
    // A result above the number of star objects is cut to the list's size; null entries are
    // skipped but still take up a place.
    for (int i = 0; i < stars && i < static_cast<int>(simpleStars.size()); ++i)
        if (simpleStars[i]) simpleStars[i]->setActive(true);
}

void LevelButton::showAnimatedStar(int index) {
    if (index < static_cast<int>(animatedStars.size()) && animatedStars[index])
        animatedStars[index]->setActive(true);
}

void LevelButton::animateStar1() {
    showAnimatedStar(0);
}
void LevelButton::animateStar2() {
    showAnimatedStar(1);
}
void LevelButton::animateStar3() {
    showAnimatedStar(2);
}

// The star places are switched on directly, because the lock is still active here and
// matchStarSlotsToLock would hide them.
void LevelButton::animateUnlock() {
    openPending_ = false;
    if (lockImage)
        if (auto* animator = lockImage->getComponent<ui::Animator>()) animator->play(lockClip);
    // The empty star places come up under the fading lock.
    for (GameObject* slot : starSlots)
        if (slot) slot->setActive(true);
    setClickable(true);
    // The string is the name in the operation table, not the method name; it runs hideLockImage
    // after the clip has had one second on screen.
    invoke("DisableLockImage", 1.0f);
}

void LevelButton::hideLockImage() {
    showLock(false);
}

// Does nothing without an energy check. canStart is read after onFightButtonClick because that
// call decides it.
void LevelButton::startLevel() {
    if (!energyCheck) return;
    energyCheck->onFightButtonClick();
    if (!energyCheck->canStart) return;
    const int n = buttonLevel;
    ProgressStore& store = engine().store();
    // Must be written before the arena loads: the fight screen reads this key for its crystal draw
    // and for the scene to restart.
    store.setInt(keys::kArenaLevelNumber, n);
    clearFightKeys(store);
    if (fightEnergy) fightEnergy->save();
    engine().analytics().progressionStart(progressionName(n), "Lvl_" + std::to_string(n));
    // The garage that opens after this fight shows its result.
    engine().values().get<GarageRunFlags>().fightStarted = true;
    const int arena = levels::arenaOfLevel(n);
    if (arena > 0) engine().loadScene(scene::arena(arena));
}

const OperationTable* LevelButton::operations() const {
    // These strings are the older-style names that invoke uses, such as "LockIMGAnimation" for
    // animateUnlock; changing one means changing its callers.
    static const OperationTable table = OperationTable()
                                            .add("StartLVL", &LevelButton::startLevel)
                                            .add("LoadSimpleStarsCount", &LevelButton::showStars)
                                            .add("LoadAnimatedStar1", &LevelButton::animateStar1)
                                            .add("LoadAnimatedStar2", &LevelButton::animateStar2)
                                            .add("LoadAnimatedStar3", &LevelButton::animateStar3)
                                            .add("LockIMGAnimation", &LevelButton::animateUnlock)
                                            .add("DisableLockImage", &LevelButton::hideLockImage);
    return &table;
}

void LevelButton::remapReferences(const CloneMap& map) {
    map.remapAll(starSlots);
    map.remapAll(simpleStars);
    map.remapAll(animatedStars);
    map.remap(lockImage);
    map.remap(levelText);
    map.remap(button);
    map.remap(fightEnergy);
    map.remap(energyCheck);
}

}  // namespace gb::game
