/*
 * Runs the fight's panels, sounds, exits and running reward. AddCoins keeps the total in
 * _currentCoinsCount and writes it to the progress store, so the sum outlasts the arena scene.
 * Restart clears the fight's keys before leaving, whereas NoThanks and NextButton leave them as
 * they are. The methods are also reachable by name through operations().
 */
#include "game/levels/UIController.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ArenaExit.h"
#include "game/flow/FightKeys.h"
#include "game/flow/LevelTable.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/CoinsController.h"

#include <fmt/format.h>

namespace gb::game {

namespace {
// A widget that is not set is skipped, so a HUD may lack some panels.
void show(GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

void UIController::onFirstUpdate() {
    if (_coinsCountText) _coinsCountText->setText(fmt::format("+{}", _currentCoinsCount));
}

void UIController::PlayerDestroyed() {
    show(_lossPan, true);
    if (_audioSource) _audioSource->playOnce(_defeatAudioClip);
}

void UIController::PlayerNoEnergy() {
    show(_noEnergyPanel, true);
    if (_audioSource) _audioSource->playOnce(_defeatAudioClip);
}

void UIController::RechargePlayer() {
    show(_generalPanels, true);
    show(_noEnergyPanel, false);
    show(_lossPan, false);
}

int UIController::restartSceneIndex() const {
    const int arena = levels::arenaOfLevel(engine().store().getInt(keys::kArenaLvlNum));
    // The stored level decides first. If it belongs to no arena, the current scene is used when it
    // is an arena, and the first arena otherwise.
    if (arena > 0) return scene::arena(arena);
    const int current = scene().buildIndex();
    // Relies on the arena scenes having consecutive build indices; the upper end is excluded.
    const bool inArena = current >= scene::kArena1 && current < scene::kArena1 + scene::kArenaCount;
    return inArena ? current : scene::kArena1;
}

void UIController::Restart() {
    // Another attempt at the same level: what the abandoned one gathered is not paid.
    clearFightKeys(engine().store());
    // The scene is worked out after the clearing, so the stored level number has to survive
    // clearFightKeys for the right arena to be found.
    leaveArena(engine(), restartSceneIndex());
}

void UIController::NoThanks() {
    leaveArena(engine(), scene::kGarage);
}

void UIController::NextButton() {
    leaveArena(engine(), scene::kGarage);
}

// Each limit belongs to the next band: level 8 gives 8, level 9 gives 11, level 25 gives 29 and
// level 50 gives 49.
int UIController::maxCrystals(int level) {
    if (level < 9) return 8;
    if (level < 25) return 11;
    if (level < 50) return 29;
    return 49;
}

void UIController::AddCoins(int coinsCount) {
    _currentCoinsCount = CoinsController::saturated(_currentCoinsCount, coinsCount);
    if (_coinsCountText) _coinsCountText->setText(fmt::format("+{}", _currentCoinsCount));
    ProgressStore& store = engine().store();
    // Stores the running total, not the gain: 30 coins and then 20 leave 50.
    store.setInt(keys::kFightCoinsCount, _currentCoinsCount);
    // The level sets the size of the draw. On level 10 the call is range(1, 12), whose upper end
    // is excluded, so 1 to 11 crystals come out.
    const int level = store.getInt(keys::kArenaLvlNum);
    // A fresh draw each time: the fight pays the crystals of its last coin gain, not a sum.
    store.setInt(keys::kFightCristalsCount, engine().random().range(1, maxCrystals(level) + 1));
    if (_audioSource) _audioSource->playOnce(_coinsAudioClip);
    SaveCoins();
}

void UIController::SaveCoins() {
    engine().store().setInt(keys::kFightCoinsCount, _currentCoinsCount);
}

void UIController::remapReferences(const CloneMap& map) {
    map.remap(_generalPanels);
    map.remap(_lossPan);
    map.remap(_noEnergyPanel);
    map.remap(_coinsCountText);
    map.remap(_audioSource);
    // The status widgets are remapped one by one, so a pointer added to PlayerStatusWidgets needs
    // a line here too.
    map.remap(_playerStatus.hpScroll);
    map.remap(_playerStatus.energyScroll);
    map.remap(_playerStatus.warningHpIMG);
    map.remap(_playerStatus.warningEnergyIMG);
    map.remap(_playerStatus.warningEnergyTXT);
    map.remap(_playerStatus.warningPanel);
    map.remap(_playerStatus.energyScrollAnimation);
}

const OperationTable* UIController::operations() const {
    // Callers use these strings, so renaming a method must leave its string alone. AddCoins is the
    // one entry that takes an argument.
    static const OperationTable table = OperationTable()
                                            .add("PlayerDestroyed", &UIController::PlayerDestroyed)
                                            .add("PlayerNoEnergy", &UIController::PlayerNoEnergy)
                                            .add("RechargePlayer", &UIController::RechargePlayer)
                                            .add("Restart", &UIController::Restart)
                                            .add("NoThanks", &UIController::NoThanks)
                                            .add("NextButton", &UIController::NextButton)
                                            .add("AddCoins", &UIController::AddCoins)
                                            .add("SaveCoins", &UIController::SaveCoins);
    return &table;
}

}  // namespace gb::game
