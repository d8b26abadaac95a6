#pragma once

#include "engine/ui/Build.h"
#include "scenes/FightHud.h"
#include "scenes/layout/FightLayout.h"

#include <string>

namespace gb::game {
class SoundSource;
}

/// The fight screen's builders, one file per part: the status bars, the kill bar and coins, the combo
/// badges, the screen-wide flashes, the end panels and the enemies' hit feedback.
namespace gb::scenes::fight {

/// What the parts of the fight screen are built into and hook up to.
struct FightHudParts {
    Scene& scene;
    const FightLayout& layout;
    /// The screen's root and the group of its panels that hide together.
    GameObject& screen;
    GameObject& general;
    game::FightScreenController& ui;
    game::VictoryTracker& victoryTracker;
    game::ComboMeter& combo;
    FightHud& hud;
};

/// Health and battery bars with their low warnings.
void buildStatusBars(const FightHudParts& parts);
/// The kill counter and bar with its three stars.
void buildKillBar(const FightHudParts& parts);
/// The fight's coins.
void buildCoinCounter(const FightHudParts& parts);
/// A badge per combo level, with its glow.
void buildComboBadges(const FightHudParts& parts);
/// The low health frame, the good and bad slides and the heavy punch flash.
void buildScreenFlashes(const FightHudParts& parts);
/// The defeat and victory panels on a screen of their own, above the fight controls.
void buildEndPanels(const FightHudParts& parts);

// Shared pieces.

/// A bold outlined label.
ui::Text& label(GameObject& parent, std::string name, const ui::Place& place, std::string value, float size,
                bool bold = true, glm::vec4 color = ui::palette::kText);
ui::Image& starIcon(GameObject& parent, std::string name, const ui::Place& place, glm::vec4 color);
/// A flash that starts at `peak` opacity and fades out over `seconds`, then hides its object.
ui::Clip fadeFlash(std::string name, float peak, float seconds);

}  // namespace gb::scenes::fight
