/*
 * Builds the kill panel and the coin panel of the fight screen. The widgets are laid out from the
 * layout's boxes and start in the state of a fresh fight; pointers to the changing ones go to the
 * victory tracker and the screen controller, which take over from there.
 */
#include "engine/core/Scene.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "scenes/fight/FightHudParts.h"

namespace gb::scenes::fight {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

void buildKillBar(const FightHudParts& parts) {
    // Kills, top centre: counter, bar and the three stars at a quarter, a half and three quarters.
    const FightLayout& layout = parts.layout;
    auto& kills = Build::panel(parts.general, "Kills", layout.killsPanel.place());
    auto& enemiesLabel = label(kills.gameObject(), "KillsLabel", layout.killsLabel.place(), "DESTROYED",
                               layout.killsLabel.fontSize, true, palette::kTextDim);
    enemiesLabel.align = TextAlign::Left;
    auto& counter =
        label(kills.gameObject(), "KillCount", layout.killCount.place(), "0/0", layout.killCount.fontSize);
    counter.align = TextAlign::Right;
    parts.victoryTracker.killCountText = &counter;
    // The track and the bar share one place, so the empty part of the bar shows the track behind
    // it.
    Build::image(kills.gameObject(), "KillTrack", layout.killBar.place(), layout.track, 15);
    auto& killBar = Build::image(kills.gameObject(), "KillScroll", layout.killBar.place(), layout.kills, 15);
    killBar.fillMode = FillMode::Horizontal;
    killBar.fillAmount = 0;
    parts.victoryTracker.progressBar = &killBar;
    GameObject* stars[3] = {};
    for (int k = 1; k <= 3; ++k) {
        // The offset counts from the bar's middle. On a bar 400 wide the three stars land at -100,
        // 0 and 100, which is 100, 200 and 300 from its left end.
        const Place at = layout.killStar.placeAt({layout.killBar.size.x * (k * 0.25f - 0.5f), 0});
        starIcon(kills.gameObject(), "StarSlot" + std::to_string(k), at, layout.starSlot);
        // The gold star lies at the same spot as its slot and starts hidden, so the slot marks a
        // star not yet earned.
        auto& star = starIcon(kills.gameObject(), "Star" + std::to_string(k), at, layout.starGold);
        Build::animator(star.gameObject());
        star.gameObject().setActive(false);
        // The loop counts from 1 for the names and positions, the array from 0.
        stars[k - 1] = &star.gameObject();
    }
    parts.victoryTracker.star1 = stars[0];
    parts.victoryTracker.star2 = stars[1];
    parts.victoryTracker.star3 = stars[2];
}

void buildCoinCounter(const FightHudParts& parts) {
    const FightLayout& layout = parts.layout;
    auto& coins = Build::panel(parts.general, "Coins", layout.coinsPanel.place());
    Build::icon(coins.gameObject(), "CoinIcon", Place::at(anchor::kLeft, {24, 0}, {70, 70}, {0, 0.5f}),
                UiIcon::Coin, palette::kCoin);
    auto& coinText = label(coins.gameObject(), "CoinsCount", layout.coinsCount.place(), "+0",
                           layout.coinsCount.fontSize, true, palette::kCoin);
    coinText.align = TextAlign::Left;
    // Handed to the screen controller, not to the victory tracker that owns the kill widgets.
    parts.ui.coinsCountText = &coinText;
}

}  // namespace gb::scenes::fight
