/*
 * Guards a level start with the energy count held by FightEnergy. A click either takes one unit,
 * saves it and sets canStart, or leaves canStart false and plays the refusal. The result is valid
 * only after the click has been handled.
 */
#include "game/levels/FightButtonEnergyCheck.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/FightEnergy.h"

namespace gb::game {

void FightButtonEnergyCheck::onFightButtonClick() {
    // Cleared first so that an earlier success cannot carry over into a refusal or a missing
    // fightEnergy.
    canStart = false;
    if (!fightEnergy) return;
    FightEnergy& energy = *fightEnergy;
    if (energy.energy <= 0) {
        if (noEnergyAnimation) {
            noEnergyAnimation->stop();
            noEnergyAnimation->play(noEnergyClip);
        }
        if (engine().hasAudio()) {
            const GarageSounds& sounds = engine().values().get<GarageSounds>();
            if (engine().audio().sourceExists(sounds.source))
                engine().audio().playOnce(sounds.source, audioClip);
        }
        return;
    }
    // With one unit left the count drops to 0 and this start is still allowed; the next click is
    // refused unless energy has come back.
    energy.energy -= 1;
    energy.save();
    energy.updateTexts();
    canStart = true;
}

const OperationTable* FightButtonEnergyCheck::operations() const {
    static const OperationTable table =
        OperationTable().add("OnFightButtonClick", &FightButtonEnergyCheck::onFightButtonClick);
    return &table;
}

void FightButtonEnergyCheck::remapReferences(const CloneMap& map) {
    map.remap(fightEnergy);
    map.remap(noEnergyAnimation);
}

}  // namespace gb::game
