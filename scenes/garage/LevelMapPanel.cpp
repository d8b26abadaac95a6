/*
 * Builds the level map: a strip of five arenas, each with a banner and a grid of level buttons,
 * and a gate to the next arena on all but the last. buildLevelMap() calls buildArenaPlace() for
 * each place, which uses the placard, button and gate builders and records their results in
 * arrays. Once all arenas exist, the buttons go to result_ and the gates are joined to the panels
 * they open. Arena arrays here are indexed by arena number, but content_.arenas by place, which is
 * one less.
 */
#include "engine/core/Scene.h"
#include "game/flow/LevelTable.h"
#include "game/garage/Economy.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/LevelMapScroller.h"
#include "game/levels/ArenaUnlockPanel.h"
#include "game/levels/LevelButton.h"
#include "game/levels/LevelResultPanel.h"
#include "scenes/Decor.h"
#include "scenes/garage/GarageBuilder.h"
#include "scenes/garage/GarageWidgets.h"

namespace gb::scenes::garage {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

// Needs rig_ from buildCamera() and the panel that buildPartButtons() stores in menu_, which is
// dereferenced below. The objects behind result_, energy_ and checker_ belong to the earlier steps
// too.
void GarageBuilder::buildLevelMap() {
    auto& map = Build::group(*screen_, "LevelMap", Place::fill(0, 0, 0, 150));
    auto& strip = Build::group(map.gameObject(), "Strip", Place::fill());
    auto& scroller = map.gameObject().addComponent<game::LevelMapScroller>();
    scroller.camera = rig_;
    scroller.strip = &strip;
    // The category buttons stay out of sight on the first screen and the map, also after a fight, when the
    // menu was never entered in this garage.
    scroller.menuPanels = {&Build::element(*menu_->bodyPartButtonsPanel)};
    // The slots must exist before the loop, because buttons are written at index level - 1 and not
    // appended.
    levelButtons_.assign(game::levels::kLevelCount, nullptr);
    // The scroller's own spacing is passed on, so the arenas stand the same distance apart as it
    // scrolls; a second constant could drift from it.
    for (int place = 0; place < 5; ++place) buildArenaPlace(strip.gameObject(), place, scroller.placeSpacing);
    // Handed over only after the loop, since before it every slot is null.
    result_->levelButtons = levelButtons_;
    // A gate stands at the end of the arena before the one it opens, so its arena's levels are built only
    // after it.
    for (int arena = 2; arena <= 5; ++arena)
        if (gates_[arena]) {
            // Only indices 2 to 5 are filled in these arrays: arena 1 is open from the start and
            // has neither gate nor placard.
            gates_[arena]->levelsPanel = levelsPanels_[arena];
            gates_[arena]->closedPlacard = closedPlacards_[arena];
        }
}

void GarageBuilder::buildArenaPlace(GameObject& strip, int place, float spacing) {
    const int arena = place + 1;
    const ArenaSetup& setup = content_.arenas[place];
    const glm::vec4 accent = rgba(setup.palette.accent);
    auto& group = Build::group(strip, "Arena" + std::to_string(arena),
                               Place::at(anchor::kCentre, {spacing * place, 0}, {1920, 930}));
    auto& banner =
        Build::panel(group.gameObject(), "Banner", layout_.arenaBanner.place(), palette::kPanel, 26);
    const int first = game::levels::firstLevelOf(arena);
    // An arena ends one level before the next one begins. The fifth has no successor, so it runs
    // to the last level of the game.
    const int last = arena < 5 ? game::levels::firstLevelOf(arena + 1) - 1 : game::levels::kLevelCount;
    auto& title = label(banner.gameObject(), "Title", Place::fill(30, 0, 30, 0),
                        "ARENA " + std::to_string(arena) + " - " + setup.name, layout_.arenaBanner.fontSize,
                        true, accent);
    title.outlineWidth = 2;
    // It stands over the arena's picture, which can be as light as the words: an outline keeps it read.
    auto& levels = label(group.gameObject(), "Levels", layout_.arenaLevels.place(),
                         "Levels " + std::to_string(first) + " - " + std::to_string(last),
                         layout_.arenaLevels.fontSize, true, palette::kText);
    levels.outlineWidth = 3;
    levels.outlineColor = {0.0f, 0.0f, 0.0f, 0.9f};

    const bool gate = arena < 5;
    const int columns = arena == 1 ? 5 : arena == 2 ? 6 : arena == 5 ? 9 : 7;
    const int count = last - first + 1;
    // Rounds up, so a part-filled row still counts: 24 levels in 7 columns give 30 / 7 = 4 rows,
    // where plain division would give 3.
    const int rows = (count + columns - 1) / columns;
    // Few levels get bigger buttons; the largest arena still fits nine across.
    const float cell = columns <= 6 ? 200.0f : 166.0f, buttonSize = cell - 16.0f;
    // The extra 60 leaves a margin of 30 on each side. Nine columns make 9 * 166 + 60 = 1554,
    // within the group's width of 1920.
    const float gridW = columns * cell + 60, gridH = rows * cell + 60;
    // With a gate beside it, the grid moves left so that the pair is roughly centred. Seven
    // columns span -801 to 421 and the gate's card 451 to 811.
    const float gridX = gate ? -190.0f : 0.0f;

    // Under the grid while the arena is closed.
    if (arena > 1)
        closedPlacards_[arena] = &buildClosedPlacard(group.gameObject(), arena, {gridX, -70}, {gridW, gridH});
    auto& panel = Build::panel(group.gameObject(), "LevelsPanel",
                               Place::at(anchor::kCentre, {gridX, -70}, {gridW, gridH}),
                               glm::vec4(glm::vec3(setup.palette.wall) * 0.45f, 0.7f), 30);
    panel.borderColor = glm::vec4(setup.palette.accent, 0.5f);
    for (int i = 0; i < count; ++i) {
        const int level = first + i;
        const int col = i % columns, row = i / columns;
        // Centres the grid on the panel, with y pointing up. In five columns of 200, column 0 is
        // at -400 and column 4 at 400; in two rows, row 0 is at +100, so levels read from the top.
        const glm::vec2 at{(col - (columns - 1) * 0.5f) * cell, ((rows - 1) * 0.5f - row) * cell};
        levelButtons_[level - 1] =
            &buildLevelButton(panel.gameObject(), level, at, buttonSize, setup.palette);
    }
    if (arena > 1) {
        levelsPanels_[arena] = &panel.gameObject();
        // Closed arenas start with their grid off, which leaves the placard of the same size and
        // position in view.
        panel.gameObject().setActive(false);
    }
    // The gate opens the next arena, hence arena + 1. Its centre is 210 past the grid's edge and
    // its card is 360 wide, so a gap of 30 remains.
    if (gate) buildGate(group.gameObject(), arena + 1, {gridX + gridW * 0.5f + 210, -70});
}

GameObject& GarageBuilder::buildClosedPlacard(GameObject& group, int arena, glm::vec2 at, glm::vec2 size) {
    auto& closed =
        Build::panel(group, "ClosedPlacard", Place::at(anchor::kCentre, at, size), palette::kPanel, 30);
    Build::icon(closed.gameObject(), "Lock", Place::at(anchor::kCentre, {0, 70}, {170, 170}), UiIcon::Lock,
                palette::kTextDim);
    // The arena must be 2 or higher, as the text names the one before it as the place of the gate.
    // The star count comes from the same table entry as the gate's own, so the two agree.
    auto& t = label(closed.gameObject(), "Text", Place::at(anchor::kCentre, {0, -90}, {size.x - 80, 120}),
                    "LOCKED - collect " + std::to_string(economy_.unlockStars[arena]) +
                        " stars and open it at the end of Arena " + std::to_string(arena - 1),
                    40, true, palette::kTextDim);
    t.wrap = true;
    return closed.gameObject();
}

// Creates the button, adds a LevelButton component to it and gives that component pointers to the
// parts it shows. The three star lists are filled in the same pass, so index s means the same star
// in each.
game::LevelButton& GarageBuilder::buildLevelButton(GameObject& parent, int level, glm::vec2 at, float size,
                                                   const Palette& p) {
    auto& b =
        Build::button(parent, "Level" + std::to_string(level), Place::at(anchor::kCentre, at, {size, size}),
                      "", glm::vec4(mix(p.accent, glm::vec3(0.15f), 0.45f), 1.0f), 26);
    auto& c = b.gameObject().addComponent<game::LevelButton>();
    c.buttonLevel = level;
    c.fightEnergy = energy_;
    c.energyCheck = checker_;
    b.bind(c, "StartLVL");
    // The number over the top half, the stars (or the lock) in the bottom row, in proportion to the button
    // so the smaller buttons of the larger arenas keep them apart.
    c.levelText = &label(b.gameObject(), "Number",
                         Place::at(anchor::kTop, {0, -size * 0.07f}, {size, size * 0.42f}, {0.5f, 1}),
                         std::to_string(level), size * 0.315f, true);
    c.levelText->outlineWidth = 3;
    // On a button of 184 a star is about 40 wide and stands 26 above the bottom; on one of 150
    // these are 33 and 21.
    const float star = size * 0.22f, starRow = size * 0.14f;
    for (int s = 0; s < 3; ++s) {
        // The stars sit at -star, 0 and +star, with the middle one raised by 15 percent of its
        // size to form a shallow arch. One place serves the slot and both gold icons, so they
        // cover each other exactly.
        const Place starPlace = Place::at(
            anchor::kBottom, {(s - 1) * star, starRow + (s == 1 ? star * 0.15f : 0.0f)}, {star, star});
        auto& slot = Build::icon(b.gameObject(), "StarSlot" + std::to_string(s), starPlace, UiIcon::Star,
                                 layout_.starSlot);
        c.starSlots.push_back(&slot.gameObject());
        // Two gold icons lie over each slot, this plain one and an animated one that pops in. Both
        // start off, so a new button shows empty slots.
        auto& simple = Build::icon(b.gameObject(), "Star" + std::to_string(s), starPlace, UiIcon::Star,
                                   layout_.starGold);
        simple.gameObject().setActive(false);
        c.simpleStars.push_back(&simple.gameObject());
        auto& animated = Build::icon(b.gameObject(), "NewStar" + std::to_string(s), starPlace, UiIcon::Star,
                                     layout_.starGold);
        Build::animator(animated.gameObject(), "PopIn");
        animated.gameObject().setActive(false);
        c.animatedStars.push_back(&animated.gameObject());
    }
    // A locked level shows its lock where its stars would be, and no stars.
    auto& lock = Build::image(b.gameObject(), "Lock", Place::fill(), {0.03f, 0.04f, 0.06f, 0.5f}, 26);
    // The lock's image fills the whole button, so it has to let touches through for the button to
    // receive them.
    lock.blocksTouches = false;
    const float lockSize = size * 0.3f;
    Build::icon(lock.gameObject(), "Icon", Place::at(anchor::kBottom, {0, starRow}, {lockSize, lockSize}),
                UiIcon::Lock, {0.9f, 0.92f, 1.0f, 0.95f});
    Build::animator(lock.gameObject()).addClip(unlockClip("Unlock"));
    // The lock is left active, unlike the gold stars, so a button looks locked until something
    // switches this object.
    c.lockImage = &lock.gameObject();
    return c;
}

// Here arena is the one the gate opens, not the one it stands in. The component sits on a small
// object of its own beside the card, so hiding the card does not switch the component off with it.
void GarageBuilder::buildGate(GameObject& group, int arena, glm::vec2 at) {
    auto& logic =
        Build::group(group, "Gate" + std::to_string(arena) + "Logic", Place::at(anchor::kCentre, at, {1, 1}));
    auto& unlock = logic.gameObject().addComponent<game::ArenaUnlockPanel>();
    unlock.arena = arena;
    unlock.starsNeeded = economy_.unlockStars[arena];
    unlock.camera = rig_;
    unlock.garageMenu = menu_;
    gates_[arena] = &unlock;
    // The gate to arena 2 reads arenas[1] here but unlockStars[2] above, because the two tables
    // count from different starts.
    const glm::vec4 accent = rgba(content_.arenas[arena - 1].palette.accent);
    auto& card = Build::panel(group, "Gate" + std::to_string(arena),
                              Place::at(anchor::kCentre, at, {360, 640}), palette::kPanel, 30);
    card.borderColor = glm::vec4(glm::vec3(accent), 0.7f);
    card.borderWidth = 4;
    auto& cardAnimator = Build::animator(card.gameObject());
    cardAnimator.addClip(unlockClip("Unlock"));
    // The clip takes its name from the component's own field, so the name it plays and the name
    // stored here cannot differ.
    cardAnimator.addClip(shakeClip(unlock.refusalClip));
    unlock.refusalAnimation = &cardAnimator;
    unlock.unlockPanel = &card.gameObject();
    label(card.gameObject(), "Next", Place::at(anchor::kTop, {0, -30}, {320, 50}, {0.5f, 1}), "NEXT", 36,
          true, palette::kTextDim);
    label(card.gameObject(), "Arena", Place::at(anchor::kTop, {0, -80}, {320, 70}, {0.5f, 1}),
          "ARENA " + std::to_string(arena), 54, true, accent);
    auto& name = label(card.gameObject(), "Name", Place::at(anchor::kTop, {0, -150}, {320, 60}, {0.5f, 1}),
                       content_.arenas[arena - 1].name, 34, false, palette::kText);
    name.wrap = true;
    Build::icon(card.gameObject(), "Lock", Place::at(anchor::kCentre, {0, 50}, {100, 100}), UiIcon::Lock,
                palette::kTextDim);
    // Between the lock and the star count: what UNLOCK still needs, once it was pressed too early.
    auto& refusal = label(card.gameObject(), "Refusal", Place::at(anchor::kCentre, {0, -30}, {330, 70}), "",
                          30, true, palette::kButtonWarm);
    refusal.wrap = true;
    // The text starts empty, so the card shows no refusal at first; the component gets the label
    // to fill in.
    unlock.refusalText = &refusal;
    auto& stars = Build::group(card.gameObject(), "Stars", Place::at(anchor::kCentre, {0, -110}, {300, 80}));
    Build::icon(stars.gameObject(), "Star", Place::at(anchor::kLeft, {10, 0}, {70, 70}, {0, 0.5f}),
                UiIcon::Star, layout_.starGold);
    unlock.starsText =
        &label(stars.gameObject(), "Count", Place::at(anchor::kLeft, {90, 0}, {210, 80}, {0, 0.5f}), "0/0",
               50, true, layout_.starGold, TextAlign::Left);
    Build::button(card.gameObject(), "Unlock", Place::at(anchor::kBottom, {0, 30}, {300, 120}, {0.5f, 0}),
                  "UNLOCK", palette::kButtonWarm)
        .bind(unlock, "CheckToUnlockLvls");
}

}  // namespace gb::scenes::garage
