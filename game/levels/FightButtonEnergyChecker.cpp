/*
 * Answers a click on the fight button by checking the count in FightEnergyCountController. With
 * energy left it lowers the count, has the controller save and redraw it, and sets
 * _isLvlCanBeStarted; otherwise it plays the refusal clip and sound. The flag describes the latest
 * click only.
 */
#include "game/levels/FightButtonEnergyChecker.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/FightEnergyCountController.h"

namespace gb::game {

void FightButtonEnergyChecker::OnFightButtonClick() {
    // Each click starts as a refusal, so both early returns leave the flag false, including the
    // silent one taken when no controller is set.
    _isLvlCanBeStarted = false;
    if (!_fightEnergyCountController) return;
    FightEnergyCountController& energy = *_fightEnergyCountController;
    if (energy.energy <= 0) {
        if (_noEnrgyToFightAnimation) {
            _noEnrgyToFightAnimation->stop();
            _noEnrgyToFightAnimation->play(_noEnergyClip);
        }
        if (engine().hasAudio()) {
            const GarageSounds& sounds = engine().values().get<GarageSounds>();
            if (engine().audio().sourceExists(sounds.source))
                engine().audio().playOnce(sounds.source, _audioClip);
        }
        return;
    }
    // The count changes before the save and the redraw, so both calls come after the new number is
    // in place; the flag is raised last.
    energy.energy -= 1;
    energy.SaveEneargyCountData();
    energy.UpdateEnergyUI();
    _isLvlCanBeStarted = true;
}

const OperationTable* FightButtonEnergyChecker::operations() const {
    static const OperationTable table =
        OperationTable().add("OnFightButtonClick", &FightButtonEnergyChecker::OnFightButtonClick);
    return &table;
}

void FightButtonEnergyChecker::remapReferences(const CloneMap& map) {
    map.remap(_fightEnergyCountController);
    map.remap(_noEnrgyToFightAnimation);
}

}  // namespace gb::game
