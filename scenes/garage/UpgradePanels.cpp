/*
 * Builds the hidden upgrade panel of one garage model: a modal layer, a card sized to its number
 * of upgrades, and one row for each upgrade in the offer. Each row carries an UpgradeRow
 * component, which is given its key, prices, level values and pointers to the widgets it has to
 * update. Control runs from the panel to its rows and from each row to its buy button. The panel
 * comes back inactive, and the caller gets its root object.
 */
#include "engine/core/Scene.h"
#include "game/garage/CloseUpgradePanels.h"
#include "game/garage/Economy.h"
#include "game/garage/UpgradeRow.h"
#include "scenes/garage/GarageBuilder.h"
#include "scenes/garage/GarageWidgets.h"

#include <algorithm>

namespace gb::scenes::garage {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

// The category and model numbers go into the object's name, which keeps the panels of different
// models apart. With staging_ set the panel is built there and moved to screen_ once complete;
// otherwise it is built on screen_ directly.
GameObject& GarageBuilder::buildUpgradePanel(int category, int model, const game::ModelOffer& offer) {
    auto& dim = Build::panel(staging_ ? *staging_ : *screen_,
                             "Upgrades" + std::to_string(category) + "_" + std::to_string(model),
                             Place::fill(), {0, 0, 0, 0.5f}, 0.0f);
    Build::element(dim.gameObject()).modal = true;
    const LayoutBox& box = layout_.upgradeCard;
    // The row step is negative, so subtracting it below makes the card taller. With the built-in
    // 260 and -170, three rows give 260 + 510 = 770, while no rows and one row both give 430.
    const int rows = static_cast<int>(offer.upgrades.size());
    // The card grows by a row's step for each row (an empty panel keeps the room of one for its note).
    const float height = box.size.y - std::max(1, rows) * layout_.upgradeRow.step.y;
    auto& card = Build::panel(dim.gameObject(), "Card",
                              Place::at(box.anchor, box.position, {box.size.x, height}, box.pivot),
                              palette::kPanelSolid);
    Build::animator(card.gameObject(), "Open");
    label(card.gameObject(), "Title", Place::at(anchor::kTop, {0, -36}, {1100, 80}, {0.5f, 1}),
          modelName(category, model) + " - UPGRADES", box.fontSize, true);
    // The closing component knows only this panel, so the cross and the Escape key, which share
    // one button, close no other.
    auto& close = card.gameObject().addComponent<game::CloseUpgradePanels>();
    close.panels = {&dim.gameObject()};
    auto& x =
        Build::button(card.gameObject(), "Close",
                      Place::at(anchor::kTopRight, {-24, -24}, {110, 110}, {1, 1}), "", palette::kPanelLight);
    Build::icon(x.gameObject(), "Icon", Place::at(anchor::kCentre, {0, 0}, {56, 56}), UiIcon::Cross,
                palette::kText);
    x.bind(close, "ClosePanels");
    x.shortcutKey = Key::Escape;
    if (rows == 0) {
        auto& t = label(card.gameObject(), "NoUpgrades", Place::at(anchor::kCentre, {0, -30}, {1100, 120}),
                        "Clubs need no upgrades: they hit as hard as they are built.", 40, false,
                        palette::kTextDim);
        t.wrap = true;
    }
    // The rows are placed from the card's top down.
    for (int r = 0; r < rows; ++r)
        buildUpgradeRow(card.gameObject(), category, model, offer.upgrades[r],
                        {0, height * 0.5f + r * layout_.upgradeRow.step.y});
    // Switched off before the move out of staging_, so the panel reaches the screen already
    // hidden.
    dim.gameObject().setActive(false);
    if (staging_) dim.gameObject().setParent(screen_, false);
    return dim.gameObject();
}

// The offset starts at the card's top edge, half its height above the centre, and goes down one
// step per row. In a card 770 high with a step of -170, three rows get 385, 215 and 45.
void GarageBuilder::buildUpgradeRow(GameObject& card, int category, int model,
                                    const game::UpgradeRowSpec& spec, glm::vec2 offset) {
    const StatLook look = statLook(spec.stat, layout_);
    auto& row = Build::panel(card, spec.key, layout_.upgradeRow.placeAt(offset), palette::kPanelLight, 24);
    auto& c = row.gameObject().addComponent<game::UpgradeRow>();
    c.key = spec.key;
    // When the economy has no values for this stat, levelValues and startValue keep their
    // defaults. Otherwise the start value is the first of the list, so the list's order matters.
    if (const auto values = game::Economy::shownValues(stats_, category, model, spec.stat)) {
        c.levelValues.assign(values->begin(), values->end());
        c.startValue = values->front();
    }
    c.startPrice = spec.price;
    c.priceFactor = spec.priceFactor;
    // Takes rewardPanel_ as it is now, so that panel has to be built before the upgrade rows.
    c.bonusRewardPanel = rewardPanel_;
    Build::icon(row.gameObject(), "Icon", Place::at(anchor::kLeft, {24, 0}, {90, 90}, {0, 0.5f}), look.icon,
                look.colour);
    label(row.gameObject(), "Stat", Place::at(anchor::kLeft, {130, 26}, {330, 56}, {0, 0.5f}), look.label,
          layout_.upgradeRow.fontSize, true, palette::kText, TextAlign::Left);
    label(row.gameObject(), "Unit", Place::at(anchor::kLeft, {130, -30}, {330, 44}, {0, 0.5f}), look.unit, 30,
          false, palette::kTextDim, TextAlign::Left);
    c.currentValueText =
        &label(row.gameObject(), "Value", Place::at(anchor::kLeft, {460, 0}, {150, 90}, {0, 0.5f}), "0", 62,
               true, palette::kText, TextAlign::Right);
    c.futureValueText =
        &label(row.gameObject(), "Next", Place::at(anchor::kLeft, {620, 0}, {120, 80}, {0, 0.5f}), "+0", 44,
               true, layout_.green, TextAlign::Left);
    // The stars start at 750, 806, 862, 918 and 974, and the last ends at 1026. In a row 1260 wide
    // the buy button begins at 1040, so a sixth star or a wider step would run into it.
    for (int s = 0; s < 5; ++s) {
        const Place starPlace = Place::at(anchor::kLeft, {750 + s * 56.0f, 0}, {52, 52}, {0, 0.5f});
        Build::icon(row.gameObject(), "Slot" + std::to_string(s), starPlace, UiIcon::Star, layout_.starSlot);
        auto& star = Build::icon(row.gameObject(), "Star" + std::to_string(s), starPlace, UiIcon::Star,
                                 layout_.starGold);
        star.gameObject().setActive(false);
        // Pushed from left to right, so a star's index in the list is its position in the row.
        c.stars.push_back(&star.gameObject());
    }
    buildUpgradeBuyButton(row.gameObject(), c);
}

// Fills in the button fields of the row's component, which also receives the click through the
// bound action.
void GarageBuilder::buildUpgradeBuyButton(GameObject& row, game::UpgradeRow& c) {
    auto& buy = Build::button(row, "Buy", Place::at(anchor::kRight, {-20, 0}, {200, 110}, {1, 0.5f}), "",
                              palette::kButton, 22);
    buy.bind(c, "BuyUpgrade");
    c.buyButton = &buy;
    c.buyButtonObject = &buy.gameObject();
    // The cast gives null when the button is drawn by something other than an image, hence the
    // check before bottomColor is cleared.
    c.buyImage = dynamic_cast<ui::Image*>(buy.lookDrawable());
    if (c.buyImage) c.buyImage->bottomColor.reset();
    Build::icon(buy.gameObject(), "Coin", Place::at(anchor::kLeft, {16, 0}, {54, 54}, {0, 0.5f}),
                UiIcon::Coin, palette::kCoin);
    c.priceText = &label(buy.gameObject(), "Price", Place::at(anchor::kLeft, {74, 0}, {116, 90}, {0, 0.5f}),
                         "0", 40, true, palette::kText, TextAlign::Left);
}

}  // namespace gb::scenes::garage
