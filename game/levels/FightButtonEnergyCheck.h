#pragma once

#include "engine/core/Component.h"

#include <string>

namespace gb::ui {
class Animator;
}

namespace gb::game {

class FightEnergy;

/// Spends one unit of fight energy for a level start, or refuses the start with an animation and a sound
/// when there is none left.
class FightButtonEnergyCheck : public ComponentOf<FightButtonEnergyCheck> {
public:
    FightEnergy* fightEnergy = nullptr;
    ui::Animator* noEnergyAnimation = nullptr;
    /// The refusal clip of `noEnergyAnimation`.
    std::string noEnergyClip = "NoEnergy";
    /// The refusal sound (played on the garage's shared audio source).
    std::string audioClip = "refuse";
    bool canStart = false;

    void onFightButtonClick();
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
