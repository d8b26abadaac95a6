/*
 * Builds the fixed widgets of the garage screen: top bar, wallet, energy, enter button, part
 * buttons, fight and navigation buttons, and the NOT ENOUGH panel. Its methods create widgets
 * under screen_ and store their addresses in menu_, wallet_, checker_ and energy_, so those
 * objects must exist first. Input goes the other way: a button is bound to a component and an
 * operation name. Sizes and positions come mostly from layout_.
 */
#include "engine/core/Scene.h"
#include "game/garage/CloseObjectButton.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/Wallet.h"
#include "game/levels/FightButtonEnergyCheck.h"
#include "game/levels/FightEnergy.h"
#include "scenes/garage/GarageBuilder.h"
#include "scenes/garage/GarageWidgets.h"

namespace gb::scenes::garage {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

// The wallet and energy panels are built from here, so a caller needs only this method. Calling
// those two again would create second copies and point the wallet and energy fields at them.
void GarageBuilder::buildTopBar() {
    auto& bar = Build::panel(*screen_, "TopBar", layout_.topBar.place(), palette::kPanel, 28);
    label(bar.gameObject(), "Title", Place::fill(30, 0, 30, 0), "GARAGE", layout_.topBar.fontSize, true);
    buildWalletPanel();
    buildEnergyPanel();
}

void GarageBuilder::buildWalletPanel() {
    auto& coins = Build::panel(*screen_, "CoinsPanel", layout_.walletPanel.place(), palette::kPanel, 28);
    menu_->coinsPanel = &coins.gameObject();
    // iconNumber() returns the text and not its group, so the wallet can change the number
    // directly. The colour passed in reaches only the icon, which is why the text gets its own on
    // the next line.
    wallet_->coinsCountText = &iconNumber(coins.gameObject(), "Coins", layout_.walletCoins.place(),
                                          UiIcon::Coin, palette::kCoin, "0", layout_.walletCoins.fontSize);
    wallet_->coinsCountText->color = palette::kCoin;
    wallet_->crystalsCountText =
        &iconNumber(coins.gameObject(), "Crystals", layout_.walletCrystals.place(), UiIcon::Crystal,
                    palette::kCrystal, "0", layout_.walletCrystals.fontSize);
    wallet_->crystalsCountText->color = palette::kCrystal;
}

void GarageBuilder::buildEnergyPanel() {
    auto& energy = Build::panel(*screen_, "EnergyPanel", layout_.energyPanel.place(), palette::kPanel, 28);
    Build::animator(energy.gameObject()).addClip(shakeClip("NoEnergy"));
    // The lookup finds the animator that the line above put on this panel, so the two lines must
    // keep their order.
    checker_->noEnergyAnimation = energy.gameObject().getComponent<ui::Animator>();
    auto& battery =
        Build::icon(energy.gameObject(), "Icon", Place::at(anchor::kLeft, {20, 0}, {80, 80}, {0, 0.5f}),
                    UiIcon::Battery, layout_.batteryYellow);
    battery.setFillAmount(1.0f);
    energy_->energyText = &label(energy.gameObject(), "Count", layout_.energyCount.place(), "10/10",
                                 layout_.energyCount.fontSize, true, layout_.batteryYellow, TextAlign::Left);
    auto& timer = Build::group(energy.gameObject(), "Timer", layout_.energyTimer.place());
    // The group is handed over beside its text, so the whole timer can be switched without
    // touching the words in it.
    energy_->timerObject = &timer.gameObject();
    energy_->timerText = &label(timer.gameObject(), "Text", Place::fill(), "10:0",
                                layout_.energyTimer.fontSize, false, palette::kTextDim, TextAlign::Right);
}

void GarageBuilder::buildFirstScreen() {
    auto& first =
        button(*screen_, "FirstButton", layout_.enterButton, "ENTER GARAGE", palette::kButtonWarm, 40);
    // The operation is named by a string, so renaming it in the menu needs the same change here.
    first.bind(*menu_, "EnterGame");
    first.shortcutKey = Key::Enter;
    Build::animator(first.gameObject(), "Pulse");
    menu_->enterButton = &first.gameObject();
}

void GarageBuilder::buildPartButtons() {
    auto& parts = Build::panel(*screen_, "BodyPartButtons", layout_.partsPanel.place(), palette::kPanel, 32);
    Build::animator(parts.gameObject(), "Open");
    label(parts.gameObject(), "Title", layout_.partsTitle.place(), "UPGRADE YOUR ROBOT",
          layout_.partsTitle.fontSize, true);
    struct Entry {
        const char* label;
        const char* op;
        const char* openOp;  // the weapon panels also hear that they were opened
    };
    // The order matches kCategoryTitles: entry 4 is Weapon here and HAND WEAPONS there. The
    // position also becomes the index into categoryButtons_ and categoryOps_, so moving a row
    // changes what code reading those arrays by index will find.
    const Entry entries[8] = {{"Head", "HeadButton", nullptr},
                              {"Body", "BodyButton", nullptr},
                              {"Arms", "HandsButton", nullptr},
                              {"Legs", "PelvisButton", nullptr},
                              {"Weapon", "WeaponButton", "OpenWeaponShop"},
                              {"Shoulder", "ShoulderWeaponButton", "OpenWeaponShop"},
                              {"Battery", "BattaryButton", nullptr},
                              {"Shield", "ShieldButton", "OpenWeaponShop"}};
    const LayoutBox& box = layout_.partButton;
    for (int i = 0; i < 8; ++i) {
        // Two columns, filled row by row.
        const int column = i % 2, row = i / 2;
        // Entry 5, Shoulder, gives column 1 and row 2: one step across and two steps along the
        // rows from the first cell.
        const glm::vec2 cell{static_cast<float>(column) * box.step.x, static_cast<float>(row) * box.step.y};
        auto& b = button(parts.gameObject(), std::string(entries[i].label) + "Button", box.placeAt(cell),
                         box.fontSize, entries[i].label, palette::kButton);
        // Nothing is bound here, unlike the other buttons built in these methods. The button and
        // its operations are only recorded, under the same index.
        categoryButtons_[i] = &b;
        // A missing second operation is stored as an empty string, so a reader tests for empty and
        // never meets a null pointer.
        categoryOps_[i] = {entries[i].op, entries[i].openOp ? entries[i].openOp : ""};
    }
    menu_->bodyPartButtonsPanel = &parts.gameObject();
}

// The four buttons made here start inactive. Their objects are kept in menu_, which is how they
// can be found and switched on later.
void GarageBuilder::buildFightAndHomeButtons() {
    auto& fight =
        Build::button(*screen_, "FightButton", layout_.fightButton.place(), "", palette::kButtonWarm, 40);
    fight.bind(*menu_, "FightButton");
    Build::icon(fight.gameObject(), "Play", Place::at(anchor::kLeft, {70, 0}, {90, 90}, {0, 0.5f}),
                UiIcon::Play, palette::kText);
    auto& fl = label(fight.gameObject(), "Label", Place::fill(150, 0, 30, 0), "FIGHT",
                     layout_.fightButton.fontSize, true);
    fl.outlineWidth = 3;
    menu_->fightButton = &fight.gameObject();

    auto& home = button(*screen_, "HomeButton", layout_.homeButton, "< GARAGE", palette::kPanelLight);
    home.bind(*menu_, "HomeButton");
    home.shortcutKey = Key::Escape;
    menu_->homeButton = &home.gameObject();
    // The arrows differ only in name, box, text, operation and key. The lambda builds, binds and
    // hides one, then returns its object, because menu_ stores objects and not buttons.
    auto arrow = [&](const char* name, const LayoutBox& box, const char* text, const char* op, Key key) {
        auto& b = button(*screen_, name, box, text, palette::kPanelLight);
        b.bind(*menu_, op);
        b.shortcutKey = key;
        b.gameObject().setActive(false);
        return &b.gameObject();
    };
    menu_->leftArrow = arrow("LeftButt", layout_.leftArrow, "<", "LeftButt", Key::Left);
    menu_->rightArrow = arrow("RightButt", layout_.rightArrow, ">", "RightButt", Key::Right);
    home.gameObject().setActive(false);
    fight.gameObject().setActive(false);
}

// The dim panel fills the screen and is the parent of the card, so switching that one object shows
// or hides both.
void GarageBuilder::buildRewardPanel() {
    auto& dim = Build::panel(*screen_, "NotEnoughPanel", Place::fill(), {0, 0, 0, 0.55f}, 0.0f);
    Build::element(dim.gameObject()).modal = true;
    auto& card = Build::panel(dim.gameObject(), "Card", layout_.notEnoughCard.place(), palette::kPanelSolid);
    Build::animator(card.gameObject(), "Open");
    label(card.gameObject(), "Title", Place::at(anchor::kTop, {0, -50}, {860, 90}, {0.5f, 1}), "NOT ENOUGH",
          layout_.notEnoughCard.fontSize, true, palette::kButtonWarm);
    Build::icon(card.gameObject(), "Coin", Place::at(anchor::kCentre, {-70, 60}, {100, 100}), UiIcon::Coin,
                palette::kCoin);
    Build::icon(card.gameObject(), "Crystal", Place::at(anchor::kCentre, {70, 60}, {100, 100}),
                UiIcon::Crystal, palette::kCrystal);
    auto& t = label(card.gameObject(), "Text", layout_.notEnoughText.place(),
                    "Win more fights to earn coins and crystals.", layout_.notEnoughText.fontSize);
    t.wrap = true;
    auto& close = card.gameObject().addComponent<game::CloseObjectButton>();
    // The target is the dim panel and not the card: closing the card alone would leave the screen
    // darkened.
    close.objectToClose = &dim.gameObject();
    button(card.gameObject(), "OK", layout_.notEnoughButton, "OK").bind(close, "CloseObject");
    // This member holds the NOT ENOUGH panel, which grants nothing and only informs.
    rewardPanel_ = &dim.gameObject();
    dim.gameObject().setActive(false);
}

}  // namespace gb::scenes::garage
