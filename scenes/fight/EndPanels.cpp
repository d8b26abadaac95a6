/*
 * Builds the three panels that can end a fight: robot destroyed, out of energy and victory. One
 * shared routine lays out each hidden panel from top to bottom and returns pointers to the parts
 * that still need wiring. The public function then connects each summary to the victory tracker
 * and the fight screen, adds the buttons, and passes the panel roots to the objects that keep
 * them. The panels stay inactive throughout, so building them shows nothing.
 */
#include "engine/core/Scene.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/FightSummary.h"
#include "game/levels/VictoryTracker.h"
#include "scenes/fight/FightHudParts.h"

namespace gb::scenes::fight {
namespace {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

/// A defeat or victory panel: a dimmed screen and a card with an icon, a title, a line of text, the fight's
/// result, an optional slot and two buttons.
struct EndPanel {
    GameObject* root;
    GameObject* card;
    // Null unless the panel was asked for a slot; the victory panel has none.
    GameObject* slot;
    game::FightSummary* summary;
    // Null on a panel with stars, which take the icon's place, so check how the panel was built
    // before using it.
    ui::Image* icon;
};

/// What an end panel says.
struct EndWords {
    // Also the prefix for the names of the card and most of its parts, which keeps them distinct
    // between panels.
    const char* name;
    UiIcon icon;
    glm::vec4 accent;
    const char* title;
    const char* line;
};

/// The three stars of a won fight at the card's top, the middle one bigger and higher.
void endStars(GameObject& card, const std::string& name, float y, game::FightSummary& summary,
              const FightLayout& layout) {
    for (int i = 0; i < 3; ++i) {
        // Gives -170, 0 and 170, so the row is centred on the card.
        const float x = (i - 1) * 170.0f;
        const float size = i == 1 ? 170.0f : 140.0f;
        const float lift = i == 1 ? 20.0f : 0.0f;
        const Place place = Place::at(anchor::kTop, {x, y + lift}, {size, size}, {0.5f, 1});
        starIcon(card, name + "StarSlot" + std::to_string(i + 1), place, layout.starSlot);
        // The gold star lies exactly over its slot and starts hidden, so the empty slot shows
        // until the gold one is switched on.
        auto& gold = starIcon(card, name + "Star" + std::to_string(i + 1), place, layout.starGold);
        Build::animator(gold.gameObject());
        gold.gameObject().setActive(false);
        // Pushed from left to right, so the index in the summary's list is the star's position in
        // the row.
        summary.stars.push_back(&gold.gameObject());
    }
}

/// The fight's result: the robots knocked out against the total, and the coins with their icon.
void endResult(GameObject& card, const std::string& name, float y, game::FightSummary& summary,
               const FightLayout& layout) {
    auto& result = Build::panel(card, name + "Result", Place::at(anchor::kTop, {0, y}, {640, 90}, {0.5f, 1}),
                                palette::kPanelLight, 24);
    label(result.gameObject(), "KillsLabel", Place::at(anchor::kLeft, {34, 0}, {70, 60}, {0, 0.5f}), "KO", 40,
          true, layout.kills);
    auto& kills = label(result.gameObject(), "Kills",
                        Place::at(anchor::kLeft, {110, 0}, {200, 70}, {0, 0.5f}), "0/0", 46);
    kills.align = TextAlign::Left;
    Build::icon(result.gameObject(), "CoinIcon", Place::at(anchor::kLeft, {340, 0}, {56, 56}, {0, 0.5f}),
                UiIcon::Coin, palette::kCoin);
    auto& coins =
        label(result.gameObject(), "Coins", Place::at(anchor::kLeft, {408, 0}, {210, 70}, {0, 0.5f}), "+0",
              46, true, palette::kCoin);
    coins.align = TextAlign::Left;
    // The summary keeps pointers to these labels, whose texts are only starting values until the
    // result is filled in.
    summary.killsText = &kills;
    summary.coinsText = &coins;
}

// Builds one hidden panel and returns its parts. Stars replace the icon and turn the title gold;
// the slot is added only on request. Buttons and the summary's links to the tracker and screen are
// left to the caller.
EndPanel endPanel(GameObject& screen, const EndWords& words, bool withStars, bool withSlot,
                  const FightLayout& layout) {
    const std::string name = words.name;
    const glm::vec4 accent = words.accent;
    auto& dim = Build::panel(screen, name, Place::fill(), {0.0f, 0.0f, 0.0f, 0.55f}, 0.0f);
    Build::element(dim.gameObject()).modal = true;
    dim.borderWidth = 0;
    // Below the HUD's top row, so the fight's numbers stay readable behind it.
    auto& card = Build::panel(dim.gameObject(), name + "Card", layout.endCard.place());
    card.borderWidth = 5;
    card.borderColor = {accent.r, accent.g, accent.b, 0.75f};
    Build::animator(card.gameObject(), "Open");
    // Added before the stars and the result row, because both helpers write their pointers into
    // it. It sits on the panel's root, the object that is switched on and off.
    auto& summary = dim.gameObject().addComponent<game::FightSummary>();
    ui::Image* iconImage = nullptr;
    // A running offset from the card's top, lowered after each block. With stars the title lands
    // at -206, the line at -310 and the result at -386; with an icon each is 10 higher. Changing
    // one step moves everything below it.
    float y = -46;
    if (withStars) {
        endStars(card.gameObject(), name, y, summary, layout);
        y -= 160;
    } else {
        iconImage = &Build::icon(card.gameObject(), name + "Icon",
                                 Place::at(anchor::kTop, {0, y}, {140, 140}, {0.5f, 1}), words.icon, accent);
        y -= 150;
    }
    auto& heading =
        label(card.gameObject(), name + "Title", Place::at(anchor::kTop, {0, y}, {960, 110}, {0.5f, 1}),
              words.title, layout.endCard.fontSize, true, withStars ? layout.starGold : palette::kText);
    heading.outlineWidth = 5.0f;
    y -= 104;
    label(card.gameObject(), name + "Line", Place::at(anchor::kTop, {0, y}, {900, 56}, {0.5f, 1}), words.line,
          38, false, palette::kTextDim);
    y -= 76;
    endResult(card.gameObject(), name, y, summary, layout);
    y -= 100;
    GameObject* slot = nullptr;
    if (withSlot)
        slot = &Build::group(card.gameObject(), "ContinueSlot",
                             Place::at(anchor::kTop, {0, y}, {560, 0}, {0.5f, 1}))
                    .gameObject();
    // Done last, once every part exists, so the panel stays hidden until something activates its
    // root.
    dim.gameObject().setActive(false);
    return {&dim.gameObject(), &card.gameObject(), slot, &summary, iconImage};
}

/// One of a card's two buttons: on the right, or mirrored to the left.
ui::Button& cardButton(GameObject& card, const std::string& name, bool right, const std::string& text,
                       glm::vec4 color, const LayoutBox& box) {
    // Only x is negated: a box at x 200 puts the left button at -200. Anchor and pivot stay as
    // they are, so the pair is symmetrical only if both are centred horizontally.
    const glm::vec2 at{right ? box.position.x : -box.position.x, box.position.y};
    auto& b = Build::button(card, name, Place::at(box.anchor, at, box.size, box.pivot), text, color);
    // The text size is set on the button's child named Label; if that child or its text is
    // missing, the size stays as built.
    if (GameObject* words = b.gameObject().findChild("Label"))
        if (auto* t = words->getComponent<ui::Text>()) t->fontSize = box.fontSize;
    return b;
}

}  // namespace

void buildEndPanels(const FightHudParts& parts) {
    const FightLayout& layout = parts.layout;
    auto& panels = Build::screen(parts.scene, "FightPanels", 20);
    const EndPanel loss =
        endPanel(panels.gameObject(),
                 {"LossPanel", UiIcon::Cross, layout.danger, "ROBOT DESTROYED", "Your robot fell apart."},
                 false, true, layout);
    const EndPanel empty =
        endPanel(panels.gameObject(),
                 {"NoEnergyPanel", UiIcon::Battery, layout.battery, "OUT OF ENERGY", "The battery ran flat."},
                 false, true, layout);
    // A flat battery: the icon draws its charge from the fill.
    empty.icon->fillMode = FillMode::Horizontal;
    // Fills 8 percent of the icon's width. The icon can be dereferenced here because this panel
    // was built without stars.
    empty.icon->fillAmount = 0.08f;
    // Replaces the battery colour given at build time; the card's border keeps it.
    empty.icon->color = layout.danger;
    const EndPanel victory =
        endPanel(panels.gameObject(),
                 {"ViktoryPanel", UiIcon::Star, layout.starGold, "VICTORY!", "Every enemy is scrap."}, true,
                 false, layout);
    game::FightScreenController& ui = parts.ui;
    const LayoutBox& button = layout.endButton;
    // Both defeat panels get the same wiring and buttons, with leaving on the left and retrying on
    // the right.
    for (const EndPanel* p : {&loss, &empty}) {
        p->summary->victoryTracker = &parts.victoryTracker;
        p->summary->fightScreen = &ui;
        cardButton(*p->card, "NoThanksButton", false, "Garage", palette::kPanelLight, button)
            .bind(ui, "NoThanks");
        cardButton(*p->card, "RestartButton", true, "Retry", palette::kButton, button).bind(ui, "Restart");
    }
    // Wired apart from the defeats because its buttons differ: restarting moves to the left and
    // going on takes the right.
    victory.summary->victoryTracker = &parts.victoryTracker;
    victory.summary->fightScreen = &ui;
    cardButton(*victory.card, "RestartButton", false, "Again", palette::kPanelLight, button)
        .bind(ui, "Restart");
    cardButton(*victory.card, "NextButton", true, "Next", palette::kButtonWarm, button)
        .bind(ui, "NextButton");
    ui.lossPanel = loss.root;
    ui.noEnergyPanel = empty.root;
    // The victory root goes to the tracker, while the two defeat roots go to the fight screen; the
    // HUD receives all three.
    parts.victoryTracker.victoryPanel = victory.root;
    parts.hud.lossPanel = loss.root;
    parts.hud.noEnergyPanel = empty.root;
    parts.hud.victoryPanel = victory.root;
    // Only the defeat panels have a slot to hand over. It starts as an empty group of zero height
    // under the result row.
    parts.hud.lossContinueSlot = loss.slot;
    parts.hud.noEnergyContinueSlot = empty.slot;
}

}  // namespace gb::scenes::fight
