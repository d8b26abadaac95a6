/*
 * Fills an end panel from the victory tracker and the fight screen each time it is activated, so
 * it shows the numbers held at that moment.
 */
#include "game/levels/FightSummary.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"

#include <fmt/format.h>

namespace gb::game {

void FightSummary::onActivated() {
    if (victoryTracker && killsText)
        killsText->setText(
            VictoryTracker::counterText(victoryTracker->killsCount, victoryTracker->enemiesCount()));
    if (fightScreen && coinsText) coinsText->setText(fmt::format("+{}", fightScreen->currentCoinsCount));
    // Without a tracker no star counts as earned, and the loop hides them.
    const int earned = victoryTracker ? victoryTracker->starsCount : 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        // With 2 earned, indexes 0 and 1 show with delays of 0.2 and 0.38, while index 2 is hidden
        // even if an earlier opening showed it.
        const bool shown = static_cast<int>(i) < earned;
        stars[i]->setActive(shown);
        if (!shown) continue;
        // After the panel's own opening, one after another.
        if (auto* pop = stars[i]->getComponent<ui::Animator>()) pop->play("PopIn", 0.2f + 0.18f * i);
    }
}

void FightSummary::remapReferences(const CloneMap& map) {
    map.remap(victoryTracker);
    map.remap(fightScreen);
    map.remap(killsText);
    map.remap(coinsText);
    map.remapAll(stars);
}

}  // namespace gb::game
