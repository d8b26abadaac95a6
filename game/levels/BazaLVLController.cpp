/*
 * Settles a fight's result in the garage: the store supplies level, stars, coins and crystals, and
 * the object keeps its own copy of the two rewards. Creation records the stars under the level's
 * key, fills the texts and, when the player returns from a fight, opens a panel and schedules its
 * stars. X2Button raises the copied rewards and CollectButton pays them out, so doubling has to
 * come before collecting. The flags doubled_ and collected_ block repeated presses.
 */
#include "game/levels/BazaLVLController.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/CoinsController.h"
#include "game/garage/StartButt.h"
#include "game/levels/LVLButtonController.h"

namespace gb::game {
namespace {
void showAll(const std::vector<GameObject*>& objects, bool visible) {
    for (GameObject* o : objects)
        if (o) o->setActive(visible);
}
}  // namespace

void BazaLVLController::onCreated() {
    ProgressStore& store = engine().store();
    // Without a returning fight the level number is set to 0 first, so SaveLVLResult writes the
    // leftover star count under number 0 and not over the result of a level on the map, where
    // numbers start at 1.
    const bool returning = engine().values().get<GarageRunFlags>().isFiting;
    if (!returning) store.setInt(keys::kArenaLvlNum, 0);
    SaveLVLResult();
    // The rewards are copied before UpdateUI, which shows these fields and not the stored amounts.
    _fightCoinsCount = store.getInt(keys::kFightCoinsCount);
    _fightCrystalsCount = store.getInt(keys::kFightCristalsCount);
    UpdateUI();
    if (returning) SetLvlResult();
}

void BazaLVLController::SaveLVLResult() {
    ProgressStore& store = engine().store();
    store.setInt(keys::numbered(keys::kArenaLvlNum, store.getInt(keys::kArenaLvlNum)),
                 store.getInt(keys::kStarsCount));
}

// Picks one panel by star count and reveals the stars 0.5 apart: two stars open the unfinished
// panel and schedule AktivateStar1 at 0.5 and AktivateStar2 at 1.0. Zero or a negative count opens
// the failed panel with no stars. The names passed to invoke must match the entries in
// operations().
void BazaLVLController::SetLvlResult() {
    ProgressStore& store = engine().store();
    const int stars = store.getInt(keys::kStarsCount);
    store.setInt(keys::numbered(keys::kArenaLvlNum, store.getInt(keys::kArenaLvlNum)), stars);
    if (stars >= 3) {
        if (_viktoryPanel) _viktoryPanel->setActive(true);
        invoke("AktivateStar1", 0.5f);
        invoke("AktivateStar2", 1.0f);
        invoke("AktivateStar3", 1.5f);
    } else if (stars == 2) {
        if (_notFinishedPanel) _notFinishedPanel->setActive(true);
        invoke("AktivateStar1", 0.5f);
        invoke("AktivateStar2", 1.0f);
    } else if (stars == 1) {
        if (_notFinishedPanel) _notFinishedPanel->setActive(true);
        invoke("AktivateStar1", 0.5f);
    } else if (_failedPanel) {
        _failedPanel->setActive(true);
    }
}

void BazaLVLController::AktivateStar1() {
    showAll(_starsIMGs1, true);
}
void BazaLVLController::AktivateStar2() {
    showAll(_starsIMGs2, true);
}
void BazaLVLController::AktivateStar3() {
    showAll(_starsIMGs3, true);
}

void BazaLVLController::UpdateUI() {
    const std::string level = std::to_string(engine().store().getInt(keys::kArenaLvlNum));
    for (ui::Text* t : _lvlTXT)
        if (t) t->text = level;
    for (ui::Text* t : _coinsRevards)
        if (t) t->text = std::to_string(_fightCoinsCount);
    for (ui::Text* t : _cristalsRevards)
        if (t) t->text = std::to_string(_fightCrystalsCount);
}

// One doubling per result, and none after it was paid.
void BazaLVLController::X2Button() {
    if (doubled_ || collected_) return;
    // The new amounts stay in the fields and are not written back to the store; CollectButton pays
    // from the same fields.
    doubled_ = true;
    _fightCoinsCount = CoinsController::saturated(_fightCoinsCount, _fightCoinsCount);
    _fightCrystalsCount = CoinsController::saturated(_fightCrystalsCount, _fightCrystalsCount);
    for (std::size_t i = 0; i < _x2Buttons.size(); ++i) {
        if (_x2Buttons[i]) _x2Buttons[i]->setActive(false);
        // Button and finished image are paired by index, and the image list may be the shorter
        // one.
        if (i < _x2ButtonsComletedIMG.size() && _x2ButtonsComletedIMG[i])
            _x2ButtonsComletedIMG[i]->setActive(true);
    }
    UpdateUI();
    StartButt::SetStarAudio(engine());
}

// A result pays once: the panels close and the collect buttons stop answering.
void BazaLVLController::CollectButton() {
    if (collected_) return;
    // Set before the payment, so a further press returns at the check above. The wallet is paid
    // whatever the star count; only the map animation below depends on it.
    collected_ = true;
    CoinsController::AddToWallet(engine(), _fightCoinsCount, _fightCrystalsCount);
    for (ui::Button* b : _collectButtons)
        if (b) b->setInteractable(false);
    for (GameObject* panel : {_viktoryPanel, _notFinishedPanel, _failedPanel})
        if (panel) panel->setActive(false);

    const ProgressStore& store = engine().store();
    const int level = store.getInt(keys::kArenaLvlNum);
    const int stars = store.getInt(keys::kStarsCount);
    // Level numbers start at 1 and the list at 0. A result without stars, or a level with no entry
    // in the list, ends here with the reward already paid.
    if (stars < 1 || stars > 3 || level < 1 || level > static_cast<int>(_lvlsButtonsControllers.size()))
        return;
    if (LVLButtonController* button = _lvlsButtonsControllers[level - 1]) {
        button->invoke("LoadAnimatedStar1", 0.3f);
        if (stars >= 2) button->invoke("LoadAnimatedStar2", 0.6f);
        if (stars >= 3) button->invoke("LoadAnimatedStar3", 0.9f);
    }
    // Index `level` is the following level's button, since the finished one sits at level - 1.
    // With two stars the stars load at 0.3 and 0.6 and the next level opens at 0.3 * 3 = 0.9,
    // after the last star; the list's last level has no successor.
    if (level < static_cast<int>(_lvlsButtonsControllers.size()))
        if (LVLButtonController* next = _lvlsButtonsControllers[level])
            next->OpenAfterCollect(0.3f * static_cast<float>(stars + 1));
}

const OperationTable* BazaLVLController::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("AktivateStar1", &BazaLVLController::AktivateStar1)
                                            .add("AktivateStar2", &BazaLVLController::AktivateStar2)
                                            .add("AktivateStar3", &BazaLVLController::AktivateStar3)
                                            .add("X2Button", &BazaLVLController::X2Button)
                                            .add("CollectButton", &BazaLVLController::CollectButton);
    return &table;
}

void BazaLVLController::remapReferences(const CloneMap& map) {
    map.remap(_viktoryPanel);
    map.remap(_notFinishedPanel);
    map.remap(_failedPanel);
    // The lists are grouped by element type because a braced list in a range-for needs one common
    // pointer type; text and object vectors cannot share a loop.
    for (auto* list : {&_lvlTXT, &_coinsRevards, &_cristalsRevards}) map.remapAll(*list);
    for (auto* list : {&_starsIMGs1, &_starsIMGs2, &_starsIMGs3, &_x2Buttons, &_x2ButtonsComletedIMG})
        map.remapAll(*list);
    map.remapAll(_collectButtons);
    map.remapAll(_lvlsButtonsControllers);
}

}  // namespace gb::game
