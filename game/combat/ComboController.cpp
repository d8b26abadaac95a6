/*
 * Counts hits and turns the count into a combo level, which lives in the engine's shared
 * ComboShared value so that levelOf can read it without a component. AddCombo and ResetCombo
 * change the count and then go through ComboCalculation, which sets the level, switches the
 * effects and starts a timed hold. While the hold runs, a count below the level 2 threshold
 * changes nothing, so a level survives a reset for a while.
 */
#include "game/combat/ComboController.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ProgramWideValues.h"

#include <algorithm>

namespace gb::game {

namespace {
// Switches entries 0 and 1 only; null entries are skipped and later ones keep their state.
void showPair(const std::vector<GameObject*>& effects, bool shown) {
    for (std::size_t i = 0; i < effects.size() && i < 2; ++i)
        if (effects[i]) effects[i]->setActive(shown);
}

// The routine refers to the component across the wait, so the component must still exist when it
// resumes.
Routine holdRoutine(ComboController& combo) {
    combo._pauseForChangeCombo = true;
    co_await WaitForSeconds{ComboController::kHoldSeconds};
    combo._pauseForChangeCombo = false;
}
}  // namespace

void ComboController::onCreated() {
    setLevel(0);
}

int ComboController::level() const {
    return engine().values().get<ComboShared>().comboLevel;
}

int ComboController::levelOf(Engine& engine) {
    return engine.values().get<ComboShared>().comboLevel;
}

float ComboController::damageFactor(int level) {
    switch (level) {
        case 1:
            return 1.2f;
        case 2:
            return 1.5f;
        case 3:
            return 1.8f;
        default:
            // Level 0 and any value outside 1 to 3 leave damage unchanged.
            return 1.0f;
    }
}

void ComboController::setLevel(int level) {
    engine().values().get<ComboShared>().comboLevel = level;
}

void ComboController::showLevelEffects(int level) {
    showPair(_comboVFX1, level == 1);
    showPair(_comboVFX2, level == 2);
    showPair(_comboVFX3, level == 3);
}

void ComboController::AddCombo() {
    ++comboNum;
    int& longest = engine().values().get<FightStats>().maxCombo;
    longest = std::max(longest, comboNum);
    ComboCalculation();
}

void ComboController::ResetCombo() {
    // The level has to be read before the recalculation below, which may set it to 0.
    if (level() != 0 && _audioS) _audioS->playOnce(_audioC);
    comboNum = 0;
    ComboCalculation();
}

void ComboController::SlideImage(bool isGood) {
    GameObject* slide = isGood ? _slideImageGreen : _slideImageRed;
    if (!slide) return;
    slide->setActive(false);
    slide->setActive(true);
}

void ComboController::ComboCalculation() {
    const int n = comboNum;
    if (n < kLevel1Hits) {
        // The end of a hold recalculates nothing, so a count that fell during it lowers the level
        // at the next ComboCalculation.
        if (_pauseForChangeCombo) return;
        showLevelEffects(0);
        setLevel(0);
    } else if (n < kLevel2Hits) {
        if (_pauseForChangeCombo) return;
        ComboPause();
        showLevelEffects(1);
        setLevel(1);
    } else {
        // From level 2 up a higher count shows at once, hold or not; only the hold's start waits for it.
        if (!_pauseForChangeCombo) ComboPause();
        const int level = n < kLevel3Hits ? 2 : 3;
        showLevelEffects(level);
        setLevel(level);
    }
}

void ComboController::ComboPause() {
    startRoutine(holdRoutine(*this));
}

void ComboController::remapReferences(const CloneMap& map) {
    map.remapAll(_comboVFX1);
    map.remapAll(_comboVFX2);
    map.remapAll(_comboVFX3);
    map.remap(_countTXT);
    map.remap(_slideImageGreen);
    map.remap(_slideImageRed);
    map.remap(_audioS);
}

const OperationTable* ComboController::operations() const {
    // Built on the first call and shared by all instances.
    static const OperationTable table = OperationTable()
                                            .add("AddCombo", &ComboController::AddCombo)
                                            .add("ResetCombo", &ComboController::ResetCombo)
                                            .add("ComboCalculation", &ComboController::ComboCalculation)
                                            .add("ComboPause", &ComboController::ComboPause);
    return &table;
}

}  // namespace gb::game
