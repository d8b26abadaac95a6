#pragma once

#include "engine/core/Component.h"

#include <string>

namespace gb::ui {
class Animator;
}

namespace gb::game {

class FightEnergyCountController;

/// Spends one unit of fight energy for a level start, or refuses the start with an animation and a sound
/// when there is none left.
class FightButtonEnergyChecker : public ComponentOf<FightButtonEnergyChecker> {
public:
    FightEnergyCountController* _fightEnergyCountController = nullptr;
    ui::Animator* _noEnrgyToFightAnimation = nullptr;
    /// The refusal clip of `_noEnrgyToFightAnimation`.
    std::string _noEnergyClip = "NoEnergy";
    /// The refusal sound (played on the garage's shared audio source).
    std::string _audioClip = "warning";
    bool _isLvlCanBeStarted = false;

    void OnFightButtonClick();
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
