/*
 * Decides whether one arena's levels are shown or stay behind the unlock panel. The first update
 * sums the stored stars, writes the total beside the requirement and shows the levels if the store
 * already marks the arena as open. CheckToUnlockLvls then either refuses with text, clip and
 * sound, or stores that mark and schedules two further operations by name: the camera move, then
 * the switch to the levels. Once set, the stored mark decides, not the star total.
 */
#include "game/levels/ArenaUnlockPanel.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/GarageMenu.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gb::game {

bool ArenaUnlockPanel::unlocked() const {
    return engine().store().getInt(keys::numbered(keys::kUnlockArena, arena)) > 0;
}

void ArenaUnlockPanel::onFirstUpdate() {
    countStars();
    updateTexts();
    log().infof("Total stars = {}", totalStarsCount);
    showUnlockState();
}

// Adds to the value totalStarsCount already holds, so a second call would count the levels twice;
// onFirstUpdate calls it once, before the texts and any refusal use the total.
void ArenaUnlockPanel::countStars() {
    // Summed wide and held in range: a damaged or edited save may hold any number under a level's key, and
    // the total must not wrap round to a negative count (or past one to a huge one).
    std::int64_t total = totalStarsCount;
    for (int level = 1; level <= kCountedLevels; ++level)
        total += engine().store().getInt(keys::numbered(keys::kArenaLevelNumber, level));
    totalStarsCount = static_cast<int>(std::clamp<std::int64_t>(
        total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void ArenaUnlockPanel::updateTexts() {
    if (starsText) starsText->text = std::to_string(totalStarsCount) + "/" + std::to_string(starsNeeded);
}

void ArenaUnlockPanel::showLevels() {
    if (levelsPanel) levelsPanel->setActive(true);
    if (unlockPanel) unlockPanel->setActive(false);
    if (closedPlacard) closedPlacard->setActive(false);
}

// Works in one direction: while the arena is locked, the three objects keep the active state they
// already have.
void ArenaUnlockPanel::showUnlockState() {
    if (unlocked()) showLevels();
}

std::string ArenaUnlockPanel::refusalFor(int needed, int held) {
    return fmt::format("Needs {} ★\nyou have {}", needed, held);
}

void ArenaUnlockPanel::refuse() {
    if (refusalText) refusalText->text = refusalFor(starsNeeded, totalStarsCount);
    if (refusalAnimation) {
        refusalAnimation->stop();
        refusalAnimation->play(refusalClip);
    }
    if (engine().hasAudio()) {
        const GarageSounds& sounds = engine().values().get<GarageSounds>();
        if (engine().audio().sourceExists(sounds.source))
            engine().audio().playOnce(sounds.source, refusalSound);
    }
}

// A total equal to starsNeeded is enough. The mark is stored before the delayed steps run, so the
// open state does not depend on the animation reaching its end.
void ArenaUnlockPanel::unlockIfEarned() {
    if (unlocked()) return;
    if (totalStarsCount < starsNeeded) {
        refuse();
        return;
    }
    if (refusalText) refusalText->text.clear();
    engine().store().setInt(keys::numbered(keys::kUnlockArena, arena), 1);
    invoke("SetCameraAnimation", 0.1f);
    invoke("CloseUnlockPanelAnimation", 1.0f);
}

void ArenaUnlockPanel::moveCamera() {
    if (camera) {
        // The flags are cleared first so that the previous arena's flag does not stay set beside
        // the new one: for arena 2, Arena1 to Arena5 go false and then Arena2 goes true.
        for (int a = 1; a <= 5; ++a) camera->setBool("Arena" + std::to_string(a), false);
        camera->setBool("Arena" + std::to_string(arena), true);
    }
    if (unlockPanel)
        if (auto* animator = unlockPanel->getComponent<ui::Animator>()) animator->play(unlockClip);
    if (garageMenu) garageMenu->nextPlace();
}

void ArenaUnlockPanel::closeUnlockPanel() {
    showLevels();
}

const OperationTable* ArenaUnlockPanel::operations() const {
    static const OperationTable table =
        OperationTable()
            .add("CheckToUnlockLvls", &ArenaUnlockPanel::unlockIfEarned)
            .add("SetCameraAnimation", &ArenaUnlockPanel::moveCamera)
            .add("CloseUnlockPanelAnimation", &ArenaUnlockPanel::closeUnlockPanel);
    return &table;
}

void ArenaUnlockPanel::remapReferences(const CloneMap& map) {
    map.remap(unlockPanel);
    map.remap(levelsPanel);
    map.remap(closedPlacard);
    map.remap(starsText);
    map.remap(camera);
    map.remap(garageMenu);
    map.remap(refusalText);
    map.remap(refusalAnimation);
}

}  // namespace gb::game
