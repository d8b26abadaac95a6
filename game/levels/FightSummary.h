#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::ui {
class Text;
}

namespace gb::game {

class FightScreenController;
class VictoryTracker;

/// The result line of an end panel: when the panel opens it shows the kills against the total, the coins
/// of the fight and the stars earned, which pop in one after another.
class FightSummary : public ComponentOf<FightSummary> {
public:
    VictoryTracker* victoryTracker = nullptr;
    FightScreenController* fightScreen = nullptr;
    ui::Text* killsText = nullptr;
    ui::Text* coinsText = nullptr;
    /// Gold stars in order; the earned ones are shown.
    std::vector<GameObject*> stars;

    void onActivated() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
