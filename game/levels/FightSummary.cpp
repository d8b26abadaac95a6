#include "game/levels/FightSummary.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/levels/UIController.h"
#include "game/levels/ViktoryController.h"

#include <fmt/format.h>

namespace gb::game {

void FightSummary::onActivated() {
    if (_viktoryController && _killsText)
        _killsText->setText(ViktoryController::counterText(_viktoryController->killsCount,
                                                           _viktoryController->enemiesCount()));
    if (_uiController && _coinsText)
        _coinsText->setText(fmt::format("+{}", _uiController->_currentCoinsCount));
    const int earned = _viktoryController ? _viktoryController->_starsCount : 0;
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        if (!_stars[i]) continue;
        const bool shown = static_cast<int>(i) < earned;
        _stars[i]->setActive(shown);
        if (!shown) continue;
        // After the panel's own opening, one after another.
        if (auto* pop = _stars[i]->getComponent<ui::Animator>()) pop->play("PopIn", 0.2f + 0.18f * i);
    }
}

void FightSummary::remapReferences(const CloneMap& map) {
    map.remap(_viktoryController);
    map.remap(_uiController);
    map.remap(_killsText);
    map.remap(_coinsText);
    map.remapAll(_stars);
}

}  // namespace gb::game
