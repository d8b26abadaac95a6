/*
 * Feeds hits and time into a ComboController and checks the level, the hold flag, the visible
 * effects and the lost-combo sound that result. SetUp wires a scene with three effects per level
 * and two slide images, hits() raises the count, and shown() turns the visible effects into a
 * string. No time passes between hits, only in f.seconds(), so the order of these calls decides
 * whether a hit falls inside the 3 s hold after a level change.
 */
#include "game/combat/ComboController.h"
#include "game/combat/ComboVFSPosition.h"
#include "game/combat/SoundSource.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::ComboController;

/// Counts how often its object is shown, to see a slide image restart.
struct ShowCounter : gb::ComponentOf<ShowCounter> {
    int shown = 0;
    void onActivated() override { ++shown; }
};

struct ComboTest : ::testing::Test {
    gb::test::FightFixture f;
    ComboController* combo = nullptr;
    std::vector<GameObject*> effects[3];

    void SetUp() override {
        f.load([this](Scene& s) {
            combo = &s.createObject("Combo").addComponent<ComboController>();
            combo->_audioS = &s.createObject("Sounds").addComponent<gb::game::SoundSource>();
            combo->_audioC = "warning";
            std::vector<GameObject*>* lists[3] = {&combo->_comboVFX1, &combo->_comboVFX2, &combo->_comboVFX3};
            for (int l = 0; l < 3; ++l)
                for (int e = 0; e < 3; ++e) {
                    GameObject& fx = s.createObject("Fx");
                    // Effects start hidden, so an empty shown() means level 0, and entry 2 of a
                    // list stays hidden unless the controller wrongly reaches it.
                    fx.setActive(false);
                    lists[l]->push_back(&fx);
                    effects[l].push_back(&fx);
                }
            for (GameObject** slide : {&combo->_slideImageGreen, &combo->_slideImageRed}) {
                *slide = &s.createObject("Slide");
                (*slide)->addComponent<ShowCounter>();
            }
        });
    }
    void hits(int n) {
        for (int i = 0; i < n; ++i) combo->AddCombo();
    }
    /// Which levels' effects show (entries 0 and 1 together; entry 2 is never touched).
    std::string shown() const {
        // Digits are joined, so "2" also proves that level 1's effects went off; if both stayed
        // on, the result would be "12".
        std::string s;
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(effects[l][0]->activeSelf(), effects[l][1]->activeSelf());
            EXPECT_FALSE(effects[l][2]->activeSelf());
            if (effects[l][0]->activeSelf()) s += std::to_string(l + 1);
        }
        return s;
    }
};

TEST_F(ComboTest, LevelsStartAtFiveFifteenAndFortyHits) {
    EXPECT_EQ(ComboController::levelOf(f.engine), 0);
    hits(4);
    EXPECT_EQ(combo->level(), 0);
    hits(1);
    EXPECT_TRUE(combo->combo1());
    EXPECT_TRUE(combo->_pauseForChangeCombo) << "a level change holds";
    EXPECT_EQ(shown(), "1");
    hits(9);  // 14, during the hold: nothing changes
    EXPECT_EQ(combo->level(), 1);
    hits(1);  // 15: level 2 at once, hold or not
    EXPECT_TRUE(combo->combo2());
    EXPECT_EQ(shown(), "2");
    // 15 + 25 = 40 hits. No time has passed since level 2 began, so level 3 too is entered during
    // a hold.
    hits(25);
    EXPECT_TRUE(combo->combo3());
    EXPECT_FALSE(combo->combo1() || combo->combo2());
    EXPECT_EQ(shown(), "3");
    EXPECT_EQ(ComboController::damageFactor(0), 1.0f);
    EXPECT_EQ(ComboController::damageFactor(3), 1.8f);
}

TEST_F(ComboTest, AResetDuringTheHoldKeepsTheLevelUntilTheNextHitAfterIt) {
    hits(20);
    ASSERT_TRUE(combo->combo2());
    combo->ResetCombo();
    EXPECT_EQ(combo->comboNum, 0);
    EXPECT_EQ(f.plays("warning"), 1) << "the lost-combo sound";
    EXPECT_TRUE(combo->combo2()) << "the multiplier stays while the change holds";
    // 2.9 s and then 0.2 s put one hit just before the 3 s mark and the next just after it. The
    // hit at 2.9 s doesn't extend the hold, or the flag would still be set at 3.1 s.
    f.seconds(2.9);
    hits(1);
    EXPECT_TRUE(combo->combo2()) << "still within 3 s";
    f.seconds(0.2);
    EXPECT_FALSE(combo->_pauseForChangeCombo);
    EXPECT_TRUE(combo->combo2()) << "the hold's end recalculates nothing";
    // The count is now 2, below the 5 of level 1, so this first hit after the hold drops the level
    // from 2 to 0.
    hits(1);
    EXPECT_EQ(combo->level(), 0);
    EXPECT_EQ(shown(), "");
    combo->ResetCombo();
    EXPECT_EQ(f.plays("warning"), 1) << "no sound when no level was set";
}

TEST_F(ComboTest, ACountOfFiveToFourteenReachedDuringAHoldWaitsForTheNextCall) {
    hits(15);
    combo->ResetCombo();
    hits(6);  // count 6 while level 2 holds
    EXPECT_TRUE(combo->combo2());
    f.seconds(3.1);
    hits(1);  // count 7, after the hold: level 1 and a new hold
    EXPECT_TRUE(combo->combo1());
    EXPECT_TRUE(combo->_pauseForChangeCombo);
}

TEST_F(ComboTest, SlideImagesRestartEachTime) {
    combo->SlideImage(true);
    // The green image is already visible here, so its counter only rises if the call hides it and
    // shows it again.
    combo->SlideImage(true);
    combo->SlideImage(false);
    // Shown once at scene start, then once per call.
    EXPECT_EQ(combo->_slideImageGreen->getComponent<ShowCounter>()->shown, 3);
    EXPECT_EQ(combo->_slideImageRed->getComponent<ShowCounter>()->shown, 2);
}

TEST_F(ComboTest, EachFightStartsAtLevelZeroAndEffectsSitAtTheirTarget) {
    hits(40);
    // This load doesn't refresh combo and effects, which belong to the previous scene, so the
    // checks below go through the engine and the new scene instead.
    f.load([](Scene& s) {
        auto& target = s.createObject("Target");
        target.transform().setLocalPosition({3, 4, 5});
        auto& fx = s.createObject("Fx");
        fx.addComponent<gb::game::ComboVFSPosition>()._target = &target;
        s.createObject("Combo").addComponent<ComboController>();
    });
    EXPECT_EQ(ComboController::levelOf(f.engine), 0);
    EXPECT_EQ(f.scene().find("Fx")->transform().localPosition(), glm::vec3(3, 4, 5));
}

}  // namespace
