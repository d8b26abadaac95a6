/*
 * Drives LevelResultPanel the way a return from a fight does. The fixture writes the fight's
 * level, stars and rewards to the store, builds a garage scene around the panel and lets the tests
 * step time. They then follow the result from the opened panel through doubling and collecting to
 * the wallet, the store and the level buttons. The keys have to be written before the scene is
 * loaded, because the checks right after loading already expect them on the panel.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/LevelButton.h"
#include "game/levels/LevelResultPanel.h"
#include "tests/game/garage/GarageTestScene.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace gb::test {
namespace {

using game::LevelResultPanel;

/// The garage's result with its three panels, star images, texts, x2 and collect buttons, and calls of the
/// level buttons recorded instead of animated.
struct Result : GarageTestScene {
    // Points into the scene built by open() and is null until then.
    LevelResultPanel* result = nullptr;
    // Level n sits at index n - 1, so levels[7] in the tests below is level 8, the one after level
    // 7.
    std::vector<game::LevelButton*> levels;

    // Level, stars and rewards go to the plain keys of the last fight. The best stars of a level
    // live under a separate key numbered by level, which the panel itself is expected to update.
    void returnFrom(int level, int stars, int coins, int crystals, int levelCount = 111) {
        // Without this flag the stored keys do not count as a result; the last test leaves it
        // unset and expects every panel to stay closed.
        engine.values().get<game::GarageRunFlags>().fightStarted = true;
        keys().setInt(keys::kArenaLevelNumber, level);
        keys().setInt(keys::kStarsCount, stars);
        keys().setInt(keys::kFightCoinsCount, coins);
        keys().setInt(keys::kFightCrystalsCount, crystals);
        open(levelCount);
    }
    // Called directly, this opens the garage without a fight behind it.
    void open(int levelCount = 111) {
        load([&](Scene& s) {
            GameObject& o = s.createObject("Result");
            result = &o.addComponent<LevelResultPanel>();
            // The order of this list fixes the index used in the panel's vectors: 0 is victory, 1
            // unfinished, 2 failed. The loop takes the addresses of the fields so that it can fill
            // them in.
            for (GameObject** panel :
                 {&result->victoryPanel, &result->notFinishedPanel, &result->failedPanel}) {
                *panel = &s.createObject("Panel");
                (*panel)->setActive(false);
                result->levelTexts.push_back(&s.createObject("Level", *panel).addComponent<ui::Text>());
                result->coinRewards.push_back(&s.createObject("Coins", *panel).addComponent<ui::Text>());
                result->crystalRewards.push_back(
                    &s.createObject("Crystals", *panel).addComponent<ui::Text>());
                // Each list gets one image per panel, so oneStarImages holds the first star of all
                // three panels rather than the stars of one.
                for (auto* stars :
                     {&result->oneStarImages, &result->twoStarImages, &result->threeStarImages}) {
                    GameObject& star = s.createObject("Star", *panel);
                    star.setActive(false);
                    stars->push_back(&star);
                }
                result->doubleButtons.push_back(&s.createObject("X2", *panel));
                // The counterpart of the X2 button: doubling hides the button and shows this
                // image.
                GameObject& done = s.createObject("X2Done", *panel);
                done.setActive(false);
                result->doubledImages.push_back(&done);
                result->collectButtons.push_back(
                    &s.createObject("Collect", *panel).addComponent<ui::Button>());
            }
            for (int n = 1; n <= levelCount; ++n) {
                GameObject& b = s.createObject("Level" + std::to_string(n));
                b.addComponent<ui::Button>();
                auto& c = b.addComponent<game::LevelButton>();
                c.buttonLevel = n;
                for (int i = 0; i < 3; ++i) {
                    // These belong to the level button and appear only after a collect; they are
                    // separate from the star images on the panels.
                    GameObject& star = s.createObject("NewStar", &b);
                    star.setActive(false);
                    c.animatedStars.push_back(&star);
                }
                c.lockImage = &s.createObject("Lock", &b);
                levels.push_back(&c);
            }
            result->levelButtons = levels;
        });
    }
    // Stars shown on every panel, by position.
    std::vector<bool> stars() const {
        // Entry 0 belongs to the victory panel, even when another panel is open. That works
        // because a star is switched on in all three panels alike and activeSelf does not depend
        // on the hidden parent.
        return {result->oneStarImages[0]->activeSelf(), result->twoStarImages[0]->activeSelf(),
                result->threeStarImages[0]->activeSelf()};
    }
    int newStars(int level) const {
        int n = 0;
        // Each active star adds 1. The level counts from 1 and must have a button in the scene.
        for (auto* s : levels[level - 1]->animatedStars) n += s->activeSelf();
        return n;
    }
};

TEST(ResultPanelTest, TwoStarsOpenTheUnfinishedPanelAndPopTheStarsOneByOne) {
    Result h;
    h.returnFrom(7, 2, 120, 9);
    // The level's own key is written as the garage opens, before anything is collected.
    EXPECT_EQ(h.keys().getInt(keys::numbered(keys::kArenaLevelNumber, 7)), 2);
    EXPECT_TRUE(h.result->notFinishedPanel->activeSelf());
    EXPECT_FALSE(h.result->victoryPanel->activeSelf());
    // Index 1 is the unfinished panel, the one that two stars open.
    EXPECT_EQ(h.result->levelTexts[1]->text, "7");
    EXPECT_EQ(h.result->coinRewards[1]->text, "120");
    EXPECT_EQ(h.result->crystalRewards[1]->text, "9");
    // The steps add up: no star at 0.45 s, the first by 0.55 s, the second by 1.05 s. The last
    // second shows that no third one follows a two-star fight.
    h.seconds(0.45);
    EXPECT_EQ(h.stars(), (std::vector<bool>{false, false, false}));
    h.seconds(0.1);
    EXPECT_EQ(h.stars(), (std::vector<bool>{true, false, false}));
    h.seconds(0.5);
    EXPECT_EQ(h.stars(), (std::vector<bool>{true, true, false}));
    h.seconds(1.0);
    EXPECT_EQ(h.stars(), (std::vector<bool>{true, true, false}));
}

TEST(ResultPanelTest, ThePanelFitsTheStarCount) {
    struct Case {
        int stars;
        int panel;  // 0 victory, 1 unfinished, 2 failed
        int shown;
    };
    // Two stars are covered by the test above. A fight with one star still opens the unfinished
    // panel; only zero opens the failed one.
    for (const Case& c : {Case{3, 0, 3}, Case{1, 1, 1}, Case{0, 2, 0}}) {
        Result h;
        h.returnFrom(5, c.stars, 10, 1, 10);
        const GameObject* panels[] = {h.result->victoryPanel, h.result->notFinishedPanel,
                                      h.result->failedPanel};
        // Exactly one panel may be open, so the two others are checked to be closed as well.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(panels[p]->activeSelf(), p == c.panel) << c.stars;
        h.seconds(2.0);
        const auto shown = h.stars();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), true), c.shown);
    }
}

TEST(ResultPanelTest, DoublingAfterTheAdvertShowsDoubleOnceAndLeavesTheStoreAlone) {
    Result h;
    h.returnFrom(7, 2, 120, 9);
    h.result->doubleReward();
    // Index 0 and index 2 are the panels that are not open: doubling rewrites the texts of all
    // three, 120 to 240 and 9 to 18.
    EXPECT_EQ(h.result->coinRewards[0]->text, "240");
    EXPECT_EQ(h.result->crystalRewards[2]->text, "18");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(h.result->doubleButtons[i]->activeSelf());
        EXPECT_TRUE(h.result->doubledImages[i]->activeSelf());
    }
    h.result->doubleReward();
    EXPECT_EQ(h.result->fightCoinsCount, 240) << "one doubling per result";
    EXPECT_EQ(h.keys().getInt(keys::kFightCoinsCount), 120);
    // The payment comes from the panel's doubled amounts, not from the store, which still holds
    // 120.
    h.result->collect();
    EXPECT_EQ(h.wallet().coinsCount, 240);
    EXPECT_EQ(h.wallet().crystalsCount, 18);
}

TEST(ResultPanelTest, CollectingPaysOnceAnimatesTheLevelAndOpensTheNextOne) {
    Result h;
    // Coins already owned are added to: 100 + 120 = 220.
    h.wallet().coinsCount = 100;
    h.returnFrom(7, 2, 120, 9);
    h.result->collect();
    EXPECT_EQ(h.wallet().coinsCount, 220);
    EXPECT_EQ(h.keys().getInt(keys::kGlobalCoinsCount), 220);
    EXPECT_EQ(h.keys().getInt(keys::kGlobalCrystalsCount), 9);
    EXPECT_FALSE(h.result->notFinishedPanel->activeSelf()) << "the panel closes once paid";
    for (auto* b : h.result->collectButtons) EXPECT_FALSE(b->interactable);
    // Called directly, past the disabled buttons, so paying once has to hold in collect itself.
    h.result->collect();
    EXPECT_EQ(h.wallet().coinsCount, 220) << "a result pays once";

    // Time since the collect: nothing at 0.25 s, one star by 0.35 s, both by 0.65 s with level 8
    // still locked, and level 8 open by 0.95 s.
    h.seconds(0.25);
    EXPECT_EQ(h.newStars(7), 0);
    h.seconds(0.1);
    EXPECT_EQ(h.newStars(7), 1);
    h.seconds(0.3);
    EXPECT_EQ(h.newStars(7), 2);
    EXPECT_FALSE(h.levels[7]->button->interactable);
    h.seconds(0.3);
    EXPECT_TRUE(h.levels[7]->button->interactable) << "level 8 opens at 0.9 s";
    h.seconds(1.5);
    EXPECT_EQ(h.newStars(7), 2);
    EXPECT_FALSE(h.levels[7]->lockImage->activeSelf());
    EXPECT_TRUE(h.keys().hasKey(keys::kFightCoinsCount)) << "collecting leaves the fight's keys";
}

TEST(ResultPanelTest, NoStarStillPaysAndKeepsTheNextLevelLocked) {
    Result h;
    // A lost fight pays its 35 coins all the same, but levels[3], which is level 4, stays locked
    // even after the animation time has passed.
    h.returnFrom(3, 0, 35, 2, 10);
    h.result->collect();
    EXPECT_EQ(h.wallet().coinsCount, 35);
    h.seconds(2.0);
    EXPECT_FALSE(h.levels[3]->button->interactable);
    EXPECT_TRUE(h.levels[3]->lockImage->activeSelf());
}

TEST(ResultPanelTest, TheLastLevelHasNoNextLockToOpen) {
    Result h;
    // The scene has 111 buttons, so there is no entry after this level's; the collect must pop its
    // stars without reaching for one.
    h.returnFrom(111, 3, 500, 40);
    h.result->collect();
    h.seconds(1.5);
    EXPECT_EQ(h.newStars(111), 3);
}

// One replay of level 7: held is its best before the fight, fought the stars of the new fight, and
// kept the larger of the two.
struct Replay {
    int held;
    int fought;
    int kept;
    /// The collect pops the fight's stars on the level and opens the next one.
    bool animates;
};
// Held and fought together are unique among the cases, so they are enough to tell a failing one
// apart.
void PrintTo(const Replay& r, std::ostream* os) {
    *os << "held " << r.held << " fought " << r.fought;
}

class ResultPanelReplay : public ::testing::TestWithParam<Replay> {};

// A level keeps its best stars: a replay lost, or won with fewer stars, takes none back.
TEST_P(ResultPanelReplay, TheLevelKeepsItsBestStars) {
    const Replay& r = GetParam();
    // The rule is checked on its own first, then through the whole opening and collecting.
    EXPECT_EQ(LevelResultPanel::keptStars(r.held, r.fought), r.kept);
    Result h;
    // The old best goes under the level's numbered key, which returnFrom does not touch.
    h.keys().setInt(keys::numbered(keys::kArenaLevelNumber, 7), r.held);
    h.returnFrom(7, r.fought, 10, 1, 10);
    EXPECT_EQ(h.keys().getInt(keys::numbered(keys::kArenaLevelNumber, 7)), r.kept);
    h.result->collect();
    h.seconds(2.5);
    EXPECT_EQ(h.keys().getInt(keys::numbered(keys::kArenaLevelNumber, 7)), r.kept) << "after the collect";
    // Equalling the best still pops the stars, as held 2 and fought 2 does. Fewer stars than held,
    // or none, pop nothing: held 3 and fought 2 leaves the key at 3 and the button still.
    EXPECT_EQ(h.newStars(7), r.animates ? r.fought : 0);
    // What counts is the kept value, not the last fight: held 3 and fought 0 still leaves level 8
    // open.
    EXPECT_EQ(h.levels[7]->button->interactable, r.kept > 0) << "level 8 is open while level 7 has a star";
    EXPECT_EQ(h.levels[7]->lockImage->activeSelf(), r.kept == 0);
}

INSTANTIATE_TEST_SUITE_P(HeldAndFought, ResultPanelReplay,
                         ::testing::Values(Replay{0, 0, 0, false}, Replay{0, 2, 2, true},
                                           Replay{1, 3, 3, true}, Replay{2, 2, 2, true},
                                           Replay{3, 2, 3, false}, Replay{3, 1, 3, false},
                                           Replay{3, 0, 3, false}, Replay{1, 0, 1, false}),
                         PrintedName());

TEST(ResultPanelTest, TheFirstGarageOfARunShowsNoResult) {
    Result h;
    // Leftovers of an earlier run: the keys are there, but open() is called without setting
    // fightStarted.
    h.keys().setInt(keys::kArenaLevelNumber, 7);
    h.keys().setInt(keys::kStarsCount, 2);
    h.open(10);
    // Opening resets the leftover level to 0, which is also what the level text shows, and the two
    // leftover stars are not credited to level 7.
    EXPECT_EQ(h.keys().getInt(keys::kArenaLevelNumber), 0);
    EXPECT_EQ(h.keys().getInt(keys::numbered(keys::kArenaLevelNumber, 7)), 0);
    for (GameObject* p : {h.result->victoryPanel, h.result->notFinishedPanel, h.result->failedPanel})
        EXPECT_FALSE(p->activeSelf());
    EXPECT_EQ(h.result->levelTexts[0]->text, "0");
}

}  // namespace
}  // namespace gb::test
