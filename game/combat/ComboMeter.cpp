/*
 * Keeps a running hit count and derives the combo level from it, storing the level in the shared
 * ComboShared value. Both addHit and reset finish in updateLevel, the place where the level and
 * its effects change together. The holding flag, set and cleared by a timed routine, delays drops
 * but not a rise to level 2 or 3.
 */
#include "game/combat/ComboMeter.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ProgramWideValues.h"

#include <algorithm>

namespace gb::game {

namespace {
void showPair(const std::vector<GameObject*>& effects, bool shown) {
    for (std::size_t i = 0; i < effects.size() && i < 2; ++i)
        if (effects[i]) effects[i]->setActive(shown);
}

Routine holdRoutine(ComboMeter& combo) {
    combo.holding = true;
    co_await WaitForSeconds{ComboMeter::kHoldSeconds};
    combo.holding = false;
}
}  // namespace

void ComboMeter::onCreated() {
    setLevel(0);
}

int ComboMeter::level() const {
    return engine().values().get<ComboShared>().comboLevel;
}

int ComboMeter::levelOf(Engine& engine) {
    return engine.values().get<ComboShared>().comboLevel;
}

float ComboMeter::damageFactor(int level) {
    switch (level) {
        case 1:
            return 1.2f;
        case 2:
            return 1.5f;
        case 3:
            return 1.8f;
        default:
            return 1.0f;
    }
}

void ComboMeter::setLevel(int level) {
    engine().values().get<ComboShared>().comboLevel = level;
}

void ComboMeter::showLevelEffects(int level) {
    showPair(level1Effects, level == 1);
    showPair(level2Effects, level == 2);
    showPair(level3Effects, level == 3);
}

void ComboMeter::addHit() {
    ++hits;
    // A reference into the shared stats, so the longest combo outlasts reset, which clears only
    // hits.
    int& longest = engine().values().get<FightStats>().maxCombo;
    longest = std::max(longest, hits);
    updateLevel();
}

void ComboMeter::reset() {
    if (level() != 0 && sound) sound->playOnce(lostClip);
    hits = 0;
    updateLevel();
}

void ComboMeter::slideImage(bool isGood) {
    GameObject* slide = isGood ? slideImageGreen : slideImageRed;
    if (!slide) return;
    // Switching off first restarts a slide that is already showing.
    slide->setActive(false);
    slide->setActive(true);
}

void ComboMeter::updateLevel() {
    const int n = hits;
    if (n < kLevel1Hits) {
        // Example: hit 5 starts a hold; a reset one second later sets hits to 0, yet level 1 stays
        // until updateLevel runs after the hold.
        if (holding) return;
        showLevelEffects(0);
        setLevel(0);
    } else if (n < kLevel2Hits) {
        if (holding) return;
        // Starts a hold on any update in this range once the last has ended, even if the level
        // stays 1.
        endHold();
        showLevelEffects(1);
        setLevel(1);
    } else {
        // From level 2 up a higher count shows at once, hold or not; only the hold's start waits for it.
        if (!holding) endHold();
        // Hits 15 to 39 give level 2, and 40 or more give level 3.
        const int level = n < kLevel3Hits ? 2 : 3;
        showLevelEffects(level);
        setLevel(level);
    }
}

// Starts the hold rather than ending it; the routine clears the flag itself after kHoldSeconds.
void ComboMeter::endHold() {
    startRoutine(holdRoutine(*this));
}

void ComboMeter::remapReferences(const CloneMap& map) {
    map.remapAll(level1Effects);
    map.remapAll(level2Effects);
    map.remapAll(level3Effects);
    map.remap(countText);
    map.remap(slideImageGreen);
    map.remap(slideImageRed);
    map.remap(sound);
}

const OperationTable* ComboMeter::operations() const {
    // These strings differ from the method names, so renaming a method must leave them alone.
    static const OperationTable table = OperationTable()
                                            .add("AddCombo", &ComboMeter::addHit)
                                            .add("ResetCombo", &ComboMeter::reset)
                                            .add("ComboCalculation", &ComboMeter::updateLevel)
                                            .add("ComboPause", &ComboMeter::endHold);
    return &table;
}

}  // namespace gb::game
