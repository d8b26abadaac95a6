#pragma once

#include "scenes/layout/LayoutBox.h"

#include <filesystem>
#include <vector>

namespace gb {
class Engine;
class Log;
}  // namespace gb

namespace gb::scenes {

/// The fight screen's places, sizes, word sizes and colours. The values here are the built-in layout;
/// content/layout/fight.json holds the same values for designers to change.
struct FightLayout {
    glm::vec4 health{0.32f, 0.9f, 0.42f, 1.0f};
    glm::vec4 battery{1.0f, 0.84f, 0.22f, 1.0f};
    glm::vec4 danger{0.96f, 0.26f, 0.22f, 1.0f};
    glm::vec4 kills{1.0f, 0.55f, 0.18f, 1.0f};
    /// The dark track under the bars.
    glm::vec4 track{0.02f, 0.03f, 0.06f, 0.7f};
    glm::vec4 starSlot{0.45f, 0.48f, 0.56f, 0.55f};
    glm::vec4 starGold{1.0f, 0.82f, 0.22f, 1.0f};
    /// The screen-edge flashes of a good and of a bad exchange of blows.
    glm::vec4 goodFlash{0.3f, 1.0f, 0.45f, 0.85f};
    glm::vec4 hitFlash{1.0f, 0.18f, 0.12f, 0.85f};
    /// The combo badges, level 1 to 3.
    glm::vec4 combo1{1.0f, 0.86f, 0.3f, 1.0f};
    glm::vec4 combo2{1.0f, 0.55f, 0.15f, 1.0f};
    glm::vec4 combo3{1.0f, 0.28f, 0.5f, 1.0f};

    // Health and battery, top left; the words are the share in per cent.
    LayoutBox playerStatus{ui::anchor::kTopLeft, {40, -40}, {560, 170}, ui::anchor::kTopLeft};
    LayoutBox healthRow{ui::anchor::kTopLeft, {22, -16}, {520, 64}, ui::anchor::kTopLeft, 34};
    LayoutBox energyRow{ui::anchor::kTopLeft, {22, -90}, {520, 64}, ui::anchor::kTopLeft, 34};
    /// The low health and low battery warnings, side by side `step` apart.
    LayoutBox warnings{ui::anchor::kTopLeft, {48, -226}, {700, 70}, ui::anchor::kTopLeft, 32, {350, 0}};

    // Kills, top centre.
    LayoutBox killsPanel{ui::anchor::kTop, {0, -40}, {620, 170}, ui::anchor::kTop};
    LayoutBox killsLabel{ui::anchor::kTopLeft, {34, -22}, {300, 56}, ui::anchor::kTopLeft, 34};
    LayoutBox killCount{ui::anchor::kTopRight, {-30, -10}, {300, 70}, ui::anchor::kTopRight, 58};
    LayoutBox killBar{ui::anchor::kBottom, {0, 34}, {540, 30}, ui::anchor::kBottom};
    /// A star on the kill bar, offset from its share of the bar.
    LayoutBox killStar{ui::anchor::kBottom, {0, 49}, {76, 76}, ui::anchor::kCentre};

    // The fight's coins, top right, and the combo badge under them.
    LayoutBox coinsPanel{ui::anchor::kTopRight, {-40, -40}, {330, 110}, ui::anchor::kTopRight};
    LayoutBox coinsCount{ui::anchor::kLeft, {110, 0}, {200, 80}, ui::anchor::kLeft, 56};
    LayoutBox comboBadge{ui::anchor::kTopRight, {-40, -175}, {330, 90}, ui::anchor::kTopRight, 40};
    LayoutBox comboGlow{ui::anchor::kTopRight, {-30, -165}, {350, 110}, ui::anchor::kTopRight};

    // The defeat and victory panels: the card (the words are its title) and its right-hand button (the
    // left-hand one mirrors it).
    LayoutBox endCard{ui::anchor::kCentre, {0, -40}, {1040, 690}, ui::anchor::kCentre, 88};
    LayoutBox endButton{ui::anchor::kBottom, {220, 50}, {400, 130}, ui::anchor::kBottom, 46};

    /// The health bar over an enemy, at the point of the screen over its head.
    LayoutBox enemyHealthBar{ui::anchor::kBottomLeft, {0, 0}, {130, 18}, ui::anchor::kBottom};

    /// Every box with its name in the file.
    std::vector<LayoutBoxEntry> boxes();
    /// Every colour with its name in the file.
    std::vector<LayoutColourEntry> colours();
};

/// Reads a fight layout. A missing or faulty value is logged as a warning naming the file and the field, and
/// keeps its built-in value.
FightLayout loadFightLayout(const std::filesystem::path& file, Log& log);
/// The layout in content/layout/fight.json, read the first time it is asked for.
const FightLayout& fightLayout(Engine& engine);

}  // namespace gb::scenes
