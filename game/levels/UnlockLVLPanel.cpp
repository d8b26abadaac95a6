/*
 * Keeps an arena's levels hidden until enough stars are collected and the arena is opened. The
 * first update sums the stars from the store, shows them against the requirement and, if the
 * arena's flag is already stored, swaps the two panels at once. Otherwise CheckToUnlockLvls stores
 * the flag, then schedules the camera move and, later, the panel swap by operation name.
 */
#include "game/levels/UnlockLVLPanel.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/StartButt.h"

namespace gb::game {

bool UnlockLVLPanel::unlocked() const {
    return engine().store().getInt(keys::numbered(keys::kUnlockArena, _arenaNum)) > 0;
}

void UnlockLVLPanel::onFirstUpdate() {
    CheckTotalStarsCount();
    UpdateUI();
    log().infof("Total stars = {}", totalStarsCount);
    CheckIfArenaIsUnlock();
}

// Adds onto the field without clearing it, so a second call would count the same stars twice.
void UnlockLVLPanel::CheckTotalStarsCount() {
    for (int level = 1; level <= kCountedLevels; ++level)
        totalStarsCount += engine().store().getInt(keys::numbered(keys::kArenaLvlNum, level));
}

void UnlockLVLPanel::UpdateUI() {
    if (_starsCountTXT)
        _starsCountTXT->text = std::to_string(totalStarsCount) + "/" + std::to_string(_unlockStarsCount);
}

void UnlockLVLPanel::CheckIfArenaIsUnlock() {
    if (!unlocked()) return;
    if (_lvlsPanel) _lvlsPanel->setActive(true);
    if (_unlockLvlsPanel) _unlockLvlsPanel->setActive(false);
}

void UnlockLVLPanel::CheckToUnlockLvls() {
    if (unlocked() || totalStarsCount < _unlockStarsCount) return;
    // Stored before the animations start, so a second call while they run stops at unlocked() and
    // schedules nothing twice.
    engine().store().setInt(keys::numbered(keys::kUnlockArena, _arenaNum), 1);
    invoke("SetCameraAnimation", 0.1f);
    invoke("CloseUnlockPanelAnimation", 1.0f);
}

void UnlockLVLPanel::SetCameraAnimation() {
    if (_cameraAnimator) {
        // The flags of arenas 1 to 5 go false first, so with _arenaNum 2 just Arena2 is left true.
        for (int a = 1; a <= 5; ++a) _cameraAnimator->setBool("Arena" + std::to_string(a), false);
        _cameraAnimator->setBool("Arena" + std::to_string(_arenaNum), true);
    }
    if (_unlockLvlsPanel)
        if (auto* animator = _unlockLvlsPanel->getComponent<ui::Animator>()) animator->play(_unlockClip);
    if (_startButt) _startButt->RightButt();
}

void UnlockLVLPanel::CloseUnlockPanelAnimation() {
    if (_lvlsPanel) _lvlsPanel->setActive(true);
    if (_unlockLvlsPanel) _unlockLvlsPanel->setActive(false);
}

const OperationTable* UnlockLVLPanel::operations() const {
    // The strings passed to invoke must match these names, so rename both together.
    static const OperationTable table =
        OperationTable()
            .add("CheckToUnlockLvls", &UnlockLVLPanel::CheckToUnlockLvls)
            .add("SetCameraAnimation", &UnlockLVLPanel::SetCameraAnimation)
            .add("CloseUnlockPanelAnimation", &UnlockLVLPanel::CloseUnlockPanelAnimation);
    return &table;
}

void UnlockLVLPanel::remapReferences(const CloneMap& map) {
    map.remap(_unlockLvlsPanel);
    map.remap(_lvlsPanel);
    map.remap(_starsCountTXT);
    map.remap(_cameraAnimator);
    map.remap(_startButt);
}

}  // namespace gb::game
