/*
 * Ties the fight layout's fields to their names in the layout file, loads that file over the
 * built-in values, and keeps one loaded layout per engine for the callers to share.
 */
#include "scenes/layout/FightLayout.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "scenes/layout/LayoutFile.h"

#include <optional>

namespace gb::scenes {

// The entries point into this very object, so they must not outlive it, and those of a copy have
// to be asked for anew. A new box needs a line here before the file can change it.
std::vector<LayoutBoxEntry> FightLayout::boxes() {
    return {
        {"playerStatus", &playerStatus}, {"healthRow", &healthRow},
        {"energyRow", &energyRow},       {"warnings", &warnings},
        {"killsPanel", &killsPanel},     {"killsLabel", &killsLabel},
        {"killCount", &killCount},       {"killBar", &killBar},
        {"killStar", &killStar},         {"coinsPanel", &coinsPanel},
        {"coinsCount", &coinsCount},     {"comboBadge", &comboBadge},
        {"comboGlow", &comboGlow},       {"endCard", &endCard},
        {"endButton", &endButton},       {"enemyHealthBar", &enemyHealthBar},
    };
}

std::vector<LayoutColourEntry> FightLayout::colours() {
    return {
        {"health", &health},     {"battery", &battery},   {"danger", &danger},     {"kills", &kills},
        {"track", &track},       {"starSlot", &starSlot}, {"starGold", &starGold}, {"goodFlash", &goodFlash},
        {"hitFlash", &hitFlash}, {"combo1", &combo1},     {"combo2", &combo2},     {"combo3", &combo3},
    };
}

FightLayout loadFightLayout(const std::filesystem::path& file, Log& log) {
    FightLayout layout;
    readLayoutFile(file, layout.boxes(), layout.colours(), log);
    return layout;
}

namespace {
struct SharedFightLayout {
    std::optional<FightLayout> layout;
};
}  // namespace

// Later calls return the stored layout without reading again, so edits to the file do not show up
// in an engine that has already loaded it.
const FightLayout& fightLayout(Engine& engine) {
    auto& shared = engine.values().get<SharedFightLayout>();
    if (!shared.layout) shared.layout = loadFightLayout(contentDir() / "layout" / "fight.json", engine.log());
    return *shared.layout;
}

}  // namespace gb::scenes
