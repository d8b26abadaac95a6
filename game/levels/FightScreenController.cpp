/*
 * Drives what the player sees and what gets stored during a fight. A coin gain arrives through the
 * coinsEarned event or the "AddCoins" operation; both end in addCoins, which raises the running
 * total, refreshes the text, writes the total to the store and draws new crystals. The defeat
 * panels open and close on named operations, and the buttons leave the arena: restart clears the
 * fight's keys first, while next and declineRecharge go to the garage without clearing them.
 */
#include "game/levels/FightScreenController.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ArenaExit.h"
#include "game/flow/FightEvents.h"
#include "game/flow/FightKeys.h"
#include "game/flow/LevelTable.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/Wallet.h"

#include <fmt/format.h>

namespace gb::game {

namespace {
void show(GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

// The handler captures this, so the subscription must not outlive the object; onRemoved ends it
// under the same owner.
void FightScreenController::onCreated() {
    engine().values().get<FightEvents>().coinsEarned.subscribe(*this, [this](int coins) { addCoins(coins); });
}

void FightScreenController::onRemoved() {
    engine().values().get<FightEvents>().coinsEarned.unsubscribe(*this);
}

// Shows the starting total, "+0" by default, so the text is right before the first gain.
void FightScreenController::onFirstUpdate() {
    if (coinsCountText) coinsCountText->setText(fmt::format("+{}", currentCoinsCount));
}

void FightScreenController::showLoss() {
    show(lossPanel, true);
    if (sound) sound->playOnce(defeatClip);
}

void FightScreenController::showNoEnergy() {
    show(noEnergyPanel, true);
    if (sound) sound->playOnce(defeatClip);
}

// Closes both defeat panels, so the caller need not know which one was open.
void FightScreenController::hideNoEnergy() {
    show(hud, true);
    show(noEnergyPanel, false);
    show(lossPanel, false);
}

int FightScreenController::restartSceneIndex() const {
    const int arena = levels::arenaOfLevel(engine().store().getInt(keys::kArenaLevelNumber));
    if (arena > 0) return scene::arena(arena);
    const int current = scene().buildIndex();
    // The upper bound is exclusive: the last arena is kArena1 + kArenaCount - 1. From a scene
    // outside that range the result falls back to the first arena.
    const bool inArena = current >= scene::kArena1 && current < scene::kArena1 + scene::kArenaCount;
    return inArena ? current : scene::kArena1;
}

void FightScreenController::restart() {
    // Another attempt at the same level: what the abandoned one gathered is not paid.
    clearFightKeys(engine().store());
    leaveArena(engine(), restartSceneIndex());
}

void FightScreenController::declineRecharge() {
    leaveArena(engine(), scene::kGarage);
}

void FightScreenController::next() {
    leaveArena(engine(), scene::kGarage);
}

// Each limit belongs to the band above it: level 8 gives 8, level 9 gives 11, level 25 gives 29
// and level 50 gives 49.
int FightScreenController::maxCrystals(int level) {
    if (level < 9) return 8;
    if (level < 25) return 11;
    if (level < 50) return 29;
    return 49;
}

void FightScreenController::addCoins(int coinsCount) {
    currentCoinsCount = Wallet::saturated(currentCoinsCount, coinsCount);
    if (coinsCountText) coinsCountText->setText(fmt::format("+{}", currentCoinsCount));
    ProgressStore& store = engine().store();
    store.setInt(keys::kFightCoinsCount, currentCoinsCount);
    // The draw's upper argument is one more than maxCrystals: level 8 passes 1 and 9 for a largest
    // draw of 8.
    const int level = store.getInt(keys::kArenaLevelNumber);
    // A fresh draw each time: the fight pays the crystals of its last coin gain, not a sum.
    store.setInt(keys::kFightCrystalsCount, engine().random().range(1, maxCrystals(level) + 1));
    if (sound) sound->playOnce(coinClip);
    saveCoins();
}

void FightScreenController::saveCoins() {
    engine().store().setInt(keys::kFightCoinsCount, currentCoinsCount);
}

// The playerStatus pointers come with the PlayerHud base and are remapped here too; a new pointer
// field needs its own line.
void FightScreenController::remapReferences(const CloneMap& map) {
    map.remap(hud);
    map.remap(lossPanel);
    map.remap(noEnergyPanel);
    map.remap(coinsCountText);
    map.remap(sound);
    map.remap(playerStatus.healthBar);
    map.remap(playerStatus.energyBar);
    map.remap(playerStatus.lowHealthWarning);
    map.remap(playerStatus.lowEnergyWarning);
    map.remap(playerStatus.lowEnergyText);
    map.remap(playerStatus.warningPanel);
    map.remap(playerStatus.energyBarAnimation);
}

const OperationTable* FightScreenController::operations() const {
    // Built on the first call and shared by the instances. The names differ from the methods, as
    // "PlayerDestroyed" runs showLoss, so a renamed method keeps its string.
    static const OperationTable table = OperationTable()
                                            .add("PlayerDestroyed", &FightScreenController::showLoss)
                                            .add("PlayerNoEnergy", &FightScreenController::showNoEnergy)
                                            .add("RechargePlayer", &FightScreenController::hideNoEnergy)
                                            .add("Restart", &FightScreenController::restart)
                                            .add("NoThanks", &FightScreenController::declineRecharge)
                                            .add("NextButton", &FightScreenController::next)
                                            .add("AddCoins", &FightScreenController::addCoins)
                                            .add("SaveCoins", &FightScreenController::saveCoins);
    return &table;
}

}  // namespace gb::game
