/*
 * Connects the garage layout's boxes and colours to the names used in its file and loads them. The
 * loader starts from the built-in values and lets the file write over them through the two tables.
 * The shared accessor does this once per engine and then hands out the same object.
 */
#include "scenes/layout/GarageLayout.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "scenes/layout/LayoutFile.h"

#include <optional>

namespace gb::scenes {

// Each name is the key looked for in the file, so renaming one here means renaming it in
// garage.json too. The pointers are to this object's own members and are valid only while it
// lives.
std::vector<LayoutBoxEntry> GarageLayout::boxes() {
    return {
        {"topBar", &topBar},
        {"walletPanel", &walletPanel},
        {"walletCoins", &walletCoins},
        {"walletCrystals", &walletCrystals},
        {"energyPanel", &energyPanel},
        {"energyCount", &energyCount},
        {"energyTimer", &energyTimer},
        {"enterButton", &enterButton},
        {"partsPanel", &partsPanel},
        {"partsTitle", &partsTitle},
        {"partButton", &partButton},
        {"fightButton", &fightButton},
        {"homeButton", &homeButton},
        {"leftArrow", &leftArrow},
        {"rightArrow", &rightArrow},
        {"notEnoughCard", &notEnoughCard},
        {"notEnoughText", &notEnoughText},
        {"notEnoughButton", &notEnoughButton},
        {"arenaBanner", &arenaBanner},
        {"arenaLevels", &arenaLevels},
        {"catalogPanel", &catalogPanel},
        {"catalogTitle", &catalogTitle},
        {"catalogBack", &catalogBack},
        {"catalogWindow", &catalogWindow},
        {"catalogLeftArrow", &catalogLeftArrow},
        {"catalogRightArrow", &catalogRightArrow},
        {"card", &card},
        {"cardButton", &cardButton},
        {"upgradeCard", &upgradeCard},
        {"upgradeRow", &upgradeRow},
        {"resultCard", &resultCard},
        {"resultRewards", &resultRewards},
        {"resultCollect", &resultCollect},
    };
}

std::vector<LayoutColourEntry> GarageLayout::colours() {
    return {
        {"green", &green},       {"heartRed", &heartRed}, {"batteryYellow", &batteryYellow},
        {"starGold", &starGold}, {"starSlot", &starSlot},
    };
}

GarageLayout loadGarageLayout(const std::filesystem::path& file, Log& log) {
    GarageLayout layout;
    // Both tables point into the local layout, so it is filled in place before being returned.
    readLayoutFile(file, layout.boxes(), layout.colours(), log);
    return layout;
}

namespace {
// The optional tells a layout not yet loaded from one that is, even if the loaded one equals the
// built-in values.
struct SharedGarageLayout {
    std::optional<GarageLayout> layout;
};
}  // namespace

const GarageLayout& garageLayout(Engine& engine) {
    auto& shared = engine.values().get<SharedGarageLayout>();
    if (!shared.layout)
        shared.layout = loadGarageLayout(contentDir() / "layout" / "garage.json", engine.log());
    return *shared.layout;
}

}  // namespace gb::scenes
