/*
 * Carries a fight's outcome from the progress store to the garage's result panels and on to the
 * wallet. onCreated saves the stars, copies the coins and crystals into the panel's fields and
 * opens a panel; doubleReward changes those fields and collect pays whatever they then hold. Stars
 * and level number are not copied but read from the store again at each step. The star steps are
 * started by name with a delay, through the names listed in operations().
 */
#include "game/levels/LevelResultPanel.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/Wallet.h"
#include "game/levels/LevelButton.h"

#include <algorithm>
#include <string>

namespace gb::game {
namespace {
void showAll(const std::vector<GameObject*>& objects, bool visible) {
    for (GameObject* o : objects)
        if (o) o->setActive(visible);
}
}  // namespace

void LevelResultPanel::onCreated() {
    ProgressStore& store = engine().store();
    const bool returning = engine().values().get<GarageRunFlags>().fightStarted;
    // Without a fight behind it, the level number is zeroed before saveLevelResult runs, so
    // leftover stars are not written to a real level.
    if (!returning) store.setInt(keys::kArenaLevelNumber, 0);
    saveLevelResult();
    fightCoinsCount = store.getInt(keys::kFightCoinsCount);
    fightCrystalsCount = store.getInt(keys::kFightCrystalsCount);
    updateTexts();
    if (returning) showLevelResult();
}

// With 3 stored, a fight of 1 keeps 3; with 1 stored, a fight of 2 raises it to 2.
int LevelResultPanel::keptStars(int stored, int fought) {
    return std::max(stored, fought);
}

// A level's stars only ever rise: a lost replay must not take back the stars a player earned, nor lock the
// levels and arenas they opened.
void LevelResultPanel::saveLevelResult() {
    ProgressStore& store = engine().store();
    // The same key serves twice: alone it holds the number of the level fought, and combined with
    // that number it names the entry for the level's stars.
    const std::string key = keys::numbered(keys::kArenaLevelNumber, store.getInt(keys::kArenaLevelNumber));
    store.setInt(key, keptStars(store.getInt(key), store.getInt(keys::kStarsCount)));
}

// Each star comes 0.5 after the one before, so two stars appear at 0.5 and 1.0. The strings must
// match the entries of operations() letter for letter, odd spelling included.
void LevelResultPanel::showLevelResult() {
    const int stars = engine().store().getInt(keys::kStarsCount);
    if (stars >= 3) {
        if (victoryPanel) victoryPanel->setActive(true);
        invoke("AktivateStar1", 0.5f);
        invoke("AktivateStar2", 1.0f);
        invoke("AktivateStar3", 1.5f);
    } else if (stars == 2) {
        if (notFinishedPanel) notFinishedPanel->setActive(true);
        invoke("AktivateStar1", 0.5f);
        invoke("AktivateStar2", 1.0f);
    } else if (stars == 1) {
        if (notFinishedPanel) notFinishedPanel->setActive(true);
        invoke("AktivateStar1", 0.5f);
    } else if (failedPanel) {
        failedPanel->setActive(true);
    }
}

void LevelResultPanel::showStar1() {
    showAll(oneStarImages, true);
}
void LevelResultPanel::showStar2() {
    showAll(twoStarImages, true);
}
void LevelResultPanel::showStar3() {
    showAll(threeStarImages, true);
}

void LevelResultPanel::updateTexts() {
    const std::string level = std::to_string(engine().store().getInt(keys::kArenaLevelNumber));
    for (ui::Text* t : levelTexts)
        if (t) t->text = level;
    for (ui::Text* t : coinRewards)
        if (t) t->text = std::to_string(fightCoinsCount);
    for (ui::Text* t : crystalRewards)
        if (t) t->text = std::to_string(fightCrystalsCount);
}

// One doubling per result, and none after it was paid.
void LevelResultPanel::doubleReward() {
    if (doubled_ || collected_) return;
    // Set before the amounts change, so a second press cannot double them again.
    doubled_ = true;
    // Passing the same amount as both terms is what doubles it: 40 coins become 80.
    fightCoinsCount = Wallet::saturated(fightCoinsCount, fightCoinsCount);
    fightCrystalsCount = Wallet::saturated(fightCrystalsCount, fightCrystalsCount);
    for (std::size_t i = 0; i < doubleButtons.size(); ++i) {
        if (doubleButtons[i]) doubleButtons[i]->setActive(false);
        // Images are paired with buttons by index, and the image list may be shorter than the
        // button list.
        if (i < doubledImages.size() && doubledImages[i]) doubledImages[i]->setActive(true);
    }
    updateTexts();
    GarageMenu::playStarSound(engine());
}

// A result pays once: the panels close and the collect buttons stop answering.
void LevelResultPanel::collect() {
    if (collected_) return;
    collected_ = true;
    Wallet::add(engine(), fightCoinsCount, fightCrystalsCount);
    for (ui::Button* b : collectButtons)
        if (b) b->setInteractable(false);
    for (GameObject* panel : {victoryPanel, notFinishedPanel, failedPanel})
        if (panel) panel->setActive(false);

    // From here on only the level map is animated. The payment is already done above, so a fight
    // without stars is paid too and simply stops at the next check.
    const ProgressStore& store = engine().store();
    const int level = store.getInt(keys::kArenaLevelNumber);
    const int stars = store.getInt(keys::kStarsCount);
    // Levels count from 1, so level 0, which onCreated stores when no fight took place, stops
    // here, as does a level beyond the buttons.
    if (stars < 1 || stars > 3 || level < 1 || level > static_cast<int>(levelButtons.size())) return;
    // The map already shows the better stars of an earlier fight, and the next level open.
    if (fightBelowBest(store.getInt(keys::numbered(keys::kArenaLevelNumber, level)), stars)) return;
    // Level n sits at levelButtons[n - 1], which makes levelButtons[level] the next level's
    // button.
    if (LevelButton* button = levelButtons[level - 1]) {
        button->invoke("LoadAnimatedStar1", 0.3f);
        if (stars >= 2) button->invoke("LoadAnimatedStar2", 0.6f);
        if (stars >= 3) button->invoke("LoadAnimatedStar3", 0.9f);
    }
    // The last level has no successor to open. The delay falls one step of 0.3 after the last
    // star: two stars end at 0.6 and the next level opens at 0.9.
    if (level < static_cast<int>(levelButtons.size()))
        if (LevelButton* next = levelButtons[level])
            next->openAfterCollect(0.3f * static_cast<float>(stars + 1));
}

const OperationTable* LevelResultPanel::operations() const {
    // Built on the first call and shared by all panels, since it holds member pointers and no
    // instance state.
    static const OperationTable table = OperationTable()
                                            .add("AktivateStar1", &LevelResultPanel::showStar1)
                                            .add("AktivateStar2", &LevelResultPanel::showStar2)
                                            .add("AktivateStar3", &LevelResultPanel::showStar3)
                                            .add("X2Button", &LevelResultPanel::doubleReward)
                                            .add("CollectButton", &LevelResultPanel::collect);
    return &table;
}

// Every pointer field of the panel is listed here; a new one needs its own line, or a clone would
// keep pointing at the original's objects.
void LevelResultPanel::remapReferences(const CloneMap& map) {
    map.remap(victoryPanel);
    map.remap(notFinishedPanel);
    map.remap(failedPanel);
    for (auto* list : {&levelTexts, &coinRewards, &crystalRewards}) map.remapAll(*list);
    for (auto* list : {&oneStarImages, &twoStarImages, &threeStarImages, &doubleButtons, &doubledImages})
        map.remapAll(*list);
    map.remapAll(collectButtons);
    map.remapAll(levelButtons);
}

}  // namespace gb::game
