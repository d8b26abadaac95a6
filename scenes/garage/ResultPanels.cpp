/*
 * Builds the three panels that show how a fight ended, each a dimmed full-screen layer with a card
 * on it. One loop makes all three from a small table and calls the star and reward helpers for
 * each card. Whatever has to change later is handed to result_, through a slot or by appending to
 * its lists, so result_ and screen_ must be set before the build starts. The panels are left
 * hidden.
 */
#include "engine/core/Scene.h"
#include "game/levels/LevelResultPanel.h"
#include "scenes/garage/GarageBuilder.h"
#include "scenes/garage/GarageWidgets.h"

namespace gb::scenes::garage {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

void GarageBuilder::buildResultPanels() {
    struct Kind {
        const char* name;
        const char* title;
        glm::vec4 colour;
        // Address of the field in result_ that receives this panel's root object at the end of its
        // turn in the loop.
        GameObject** slot;
    };
    const Kind kinds[3] = {
        {"ViktoryPanel", "VICTORY!", layout_.starGold, &result_->victoryPanel},
        {"NotFinishedPanel", "LEVEL NOT FINISHED", palette::kButton, &result_->notFinishedPanel},
        {"FailedPanel", "LEVEL FAILED", layout_.heartRed, &result_->failedPanel}};
    // The order of this table is also the order of result_'s lists. Each turn appends one entry to
    // each list, so of the three added here the first belongs to victory and the last to failure.
    for (const Kind& k : kinds) {
        auto& dim = Build::panel(*screen_, k.name, Place::fill(), {0, 0, 0, 0.55f}, 0.0f);
        Build::element(dim.gameObject()).modal = true;
        auto& card = Build::panel(dim.gameObject(), "Card", layout_.resultCard.place(), palette::kPanelSolid);
        Build::animator(card.gameObject(), "Open");
        auto& title =
            label(card.gameObject(), "Title", Place::at(anchor::kTop, {0, -40}, {960, 100}, {0.5f, 1}),
                  k.title, layout_.resultCard.fontSize, true, k.colour);
        title.outlineWidth = 4;
        auto& lvl = Build::group(card.gameObject(), "Level",
                                 Place::at(anchor::kTop, {0, -150}, {600, 60}, {0.5f, 1}));
        label(lvl.gameObject(), "Label", Place::at(anchor::kCentre, {-75, 0}, {200, 60}), "LEVEL", 44, false,
              palette::kTextDim, TextAlign::Right);
        // Only the number is kept, since the word beside it never changes.
        result_->levelTexts.push_back(&label(lvl.gameObject(), "Number",
                                             Place::at(anchor::kCentre, {115, 0}, {160, 60}), "0", 50, true,
                                             palette::kText, TextAlign::Left));
        buildResultStars(card.gameObject());
        buildResultRewards(card.gameObject());
        auto& collect =
            button(card.gameObject(), "Collect", layout_.resultCollect, "COLLECT", layout_.green, 36);
        collect.bind(*result_, "CollectButton");
        collect.shortcutKey = Key::Enter;
        result_->collectButtons.push_back(&collect);
        *k.slot = &dim.gameObject();
        // The slot holds the dim layer, not the card, so switching that one object shows or hides
        // both.
        dim.gameObject().setActive(false);
    }
}

// Index s picks both the place and the list: the left star goes to oneStarImages, the middle to
// twoStarImages, the right to threeStarImages. With the three panels built, each list has gained
// three stars, one per panel.
void GarageBuilder::buildResultStars(GameObject& card) {
    std::vector<GameObject*>* stars[3] = {&result_->oneStarImages, &result_->twoStarImages,
                                          &result_->threeStarImages};
    for (int s = 0; s < 3; ++s) {
        // The middle star is bigger and stands higher, still clear of the level number above it.
        const float size = s == 1 ? 170.0f : 150.0f;
        // Gives x of -180, 0 and 180 for s of 0, 1 and 2, with y at 50 for the outer stars and 75
        // for the middle one.
        const Place place =
            Place::at(anchor::kCentre, {(s - 1) * 180.0f, 50.0f + (s == 1 ? 25.0f : 0.0f)}, {size, size});
        // The slot shares the star's place and stays active, so the place is still marked while
        // the gold star is hidden.
        Build::icon(card, "Slot" + std::to_string(s), place, UiIcon::Star, layout_.starSlot);
        auto& star = Build::icon(card, "Star" + std::to_string(s), place, UiIcon::Star, layout_.starGold);
        Build::animator(star.gameObject(), "PopIn");
        star.gameObject().setActive(false);
        stars[s]->push_back(&star.gameObject());
    }
}

void GarageBuilder::buildResultRewards(GameObject& card) {
    auto& rewards = Build::panel(card, "Rewards", layout_.resultRewards.place(), palette::kPanelLight, 26);
    const float size = layout_.resultRewards.fontSize;
    result_->coinRewards.push_back(&iconNumber(rewards.gameObject(), "Coins",
                                               Place::at(anchor::kLeft, {60, 0}, {300, 90}, {0, 0.5f}),
                                               UiIcon::Coin, palette::kCoin, "0", size));
    // back() is the text pushed just above; it gets the same colour as its icon.
    result_->coinRewards.back()->color = palette::kCoin;
    result_->crystalRewards.push_back(&iconNumber(rewards.gameObject(), "Crystals",
                                                  Place::at(anchor::kLeft, {400, 0}, {280, 90}, {0, 0.5f}),
                                                  UiIcon::Crystal, palette::kCrystal, "0", size));
    result_->crystalRewards.back()->color = palette::kCrystal;
}

}  // namespace gb::scenes::garage
