#pragma once

#include "scenes/layout/LayoutBox.h"

#include <filesystem>
#include <vector>

namespace gb {
class Engine;
class Log;
}  // namespace gb

namespace gb::scenes {

/// The garage screen's places, sizes, word sizes and colours. The values here are the built-in layout;
/// content/layout/garage.json holds the same values for designers to change.
struct GarageLayout {
    // Colours of the garage's own marks (the interface's shared colours are ui::palette's).
    glm::vec4 green{0.3f, 0.82f, 0.42f, 1.0f};
    glm::vec4 heartRed{1.0f, 0.36f, 0.4f, 1.0f};
    glm::vec4 batteryYellow{1.0f, 0.86f, 0.25f, 1.0f};
    glm::vec4 starGold{1.0f, 0.82f, 0.22f, 1.0f};
    glm::vec4 starSlot{1.0f, 1.0f, 1.0f, 0.16f};

    // The top row: the title, the wallet and the fight energy.
    LayoutBox topBar{ui::anchor::kTopLeft, {40, -40}, {520, 110}, ui::anchor::kTopLeft, 60};
    LayoutBox walletPanel{ui::anchor::kTopRight, {-270, -40}, {560, 110}, ui::anchor::kTopRight};
    LayoutBox walletCoins{ui::anchor::kLeft, {24, 0}, {270, 80}, ui::anchor::kLeft, 50};
    LayoutBox walletCrystals{ui::anchor::kLeft, {314, 0}, {230, 80}, ui::anchor::kLeft, 50};
    LayoutBox energyPanel{ui::anchor::kTopRight, {-850, -40}, {380, 110}, ui::anchor::kTopRight};
    LayoutBox energyCount{ui::anchor::kLeft, {108, 0}, {140, 80}, ui::anchor::kLeft, 48};
    LayoutBox energyTimer{ui::anchor::kRight, {-18, 0}, {120, 80}, ui::anchor::kRight, 38};

    // The first screen and the menu.
    LayoutBox enterButton{ui::anchor::kBottom, {0, 90}, {640, 160}, ui::anchor::kBottom, 46};
    LayoutBox partsPanel{ui::anchor::kRight, {-40, 20}, {700, 660}, ui::anchor::kRight};
    LayoutBox partsTitle{ui::anchor::kTop, {0, -18}, {640, 76}, ui::anchor::kTop, 44};
    /// The first of the category buttons; `step` goes to the next column and the next row.
    LayoutBox partButton{ui::anchor::kCentre, {-165, 150}, {310, 120}, ui::anchor::kCentre, 46, {330, -136}};
    LayoutBox fightButton{ui::anchor::kBottomRight, {-40, 40}, {700, 170}, ui::anchor::kBottomRight, 72};
    LayoutBox homeButton{ui::anchor::kTopLeft, {40, -170}, {320, 110}, ui::anchor::kTopLeft, 46};
    LayoutBox leftArrow{ui::anchor::kLeft, {30, -40}, {130, 230}, ui::anchor::kLeft, 46};
    LayoutBox rightArrow{ui::anchor::kRight, {-30, -40}, {130, 230}, ui::anchor::kRight, 46};

    // The "not enough" panel.
    LayoutBox notEnoughCard{ui::anchor::kCentre, {0, 0}, {940, 520}, ui::anchor::kCentre, 64};
    LayoutBox notEnoughText{ui::anchor::kCentre, {0, -50}, {820, 100}, ui::anchor::kCentre, 40};
    LayoutBox notEnoughButton{ui::anchor::kBottom, {0, 40}, {320, 120}, ui::anchor::kBottom, 46};

    // The level map: each arena's banner and the line under it.
    LayoutBox arenaBanner{ui::anchor::kTop, {0, 0}, {1100, 100}, ui::anchor::kTop, 50};
    LayoutBox arenaLevels{ui::anchor::kTop, {0, -108}, {1000, 50}, ui::anchor::kTop, 34};

    // The catalogs.
    LayoutBox catalogPanel{ui::anchor::kBottom, {0, 24}, {1860, 600}, ui::anchor::kBottom};
    LayoutBox catalogTitle{ui::anchor::kTopLeft, {300, -20}, {900, 70}, ui::anchor::kTopLeft, 50};
    LayoutBox catalogBack{ui::anchor::kTopLeft, {24, -16}, {250, 96}, ui::anchor::kTopLeft, 46};
    /// The cards' window, in the layout units the catalog moves its cards by (drawn 1.32 times bigger).
    LayoutBox catalogWindow{ui::anchor::kCentre, {0, -44}, {1000, 340}, ui::anchor::kCentre};
    LayoutBox catalogLeftArrow{ui::anchor::kCentre, {-575, 0}, {100, 180}, ui::anchor::kCentre, 46};
    LayoutBox catalogRightArrow{ui::anchor::kCentre, {575, 0}, {100, 180}, ui::anchor::kCentre, 46};
    /// A card, offset from its place in the row; the words are its model's name.
    LayoutBox card{ui::anchor::kCentre, {0, 0}, {188, 334}, ui::anchor::kCentre, 28};
    /// The buy, equip and upgrade buttons at the foot of a card; the words are the price.
    LayoutBox cardButton{ui::anchor::kBottom, {0, 10}, {172, 100}, ui::anchor::kBottom, 36};

    // The upgrade panels: the card's height grows by the row step for each row.
    LayoutBox upgradeCard{ui::anchor::kCentre, {0, 40}, {1360, 260}, ui::anchor::kCentre, 52};
    /// The first row, its height counted from the card's top; the words are the stat's name.
    LayoutBox upgradeRow{ui::anchor::kCentre, {0, -240}, {1260, 150}, ui::anchor::kCentre, 38, {0, -170}};

    // The result panels of the last fight.
    LayoutBox resultCard{ui::anchor::kCentre, {0, -20}, {1040, 760}, ui::anchor::kCentre, 76};
    LayoutBox resultRewards{ui::anchor::kCentre, {0, -120}, {720, 120}, ui::anchor::kCentre, 60};
    LayoutBox resultCollect{ui::anchor::kBottom, {0, 50}, {460, 140}, ui::anchor::kBottom, 46};

    /// Every box with its name in the file.
    std::vector<LayoutBoxEntry> boxes();
    /// Every colour with its name in the file.
    std::vector<LayoutColourEntry> colours();
};

/// Reads a garage layout. A missing or faulty value is logged as a warning naming the file and the field,
/// and keeps its built-in value.
GarageLayout loadGarageLayout(const std::filesystem::path& file, Log& log);
/// The layout in content/layout/garage.json, read the first time it is asked for.
const GarageLayout& garageLayout(Engine& engine);

}  // namespace gb::scenes
