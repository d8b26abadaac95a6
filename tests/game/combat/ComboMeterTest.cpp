/*
 * Checks how ComboMeter turns a running count of hits into levels 0 to 3, and how it holds a new
 * level for 3 s. SetUp builds the scene and keeps its own pointers to the effects, hits() advances
 * the count without letting time pass, and f.seconds() runs the hold down. A reset clears the
 * count at once, but the level follows only with a hit after the hold, so most checks depend on
 * which side of the 3 s they fall.
 */
#include "game/combat/ComboMeter.h"
#include "game/combat/SoundSource.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::ComboMeter;

/// Counts how often its object is shown, to see a slide image restart.
struct ShowCounter : gb::ComponentOf<ShowCounter> {
    int shown = 0;
    void onActivated() override { ++shown; }
};

struct ComboMeterTest : ::testing::Test {
    gb::test::FightFixture f;
    ComboMeter* combo = nullptr;
    std::vector<GameObject*> effects[3];

    void SetUp() override {
        // The lost-combo sound has a clip of its own here, apart from "warning", so the reset test
        // can count the two separately.
        f.audio.addClip(gb::silentClip("combo_lost", 0.05f));
        f.load([this](Scene& s) {
            combo = &s.createObject("Combo").addComponent<ComboMeter>();
            combo->sound = &s.createObject("Sounds").addComponent<gb::game::SoundSource>();
            std::vector<GameObject*>* lists[3] = {&combo->level1Effects, &combo->level2Effects,
                                                  &combo->level3Effects};
            for (int l = 0; l < 3; ++l)
                for (int e = 0; e < 3; ++e) {
                    GameObject& fx = s.createObject("Fx");
                    fx.setActive(false);
                    lists[l]->push_back(&fx);
                    // The same pointer goes to the meter and to the test, so effects[0] mirrors
                    // the list of level 1, effects[1] that of level 2 and effects[2] that of level
                    // 3.
                    effects[l].push_back(&fx);
                }
            for (GameObject** slide : {&combo->slideImageGreen, &combo->slideImageRed}) {
                *slide = &s.createObject("Slide");
                (*slide)->addComponent<ShowCounter>();
            }
        });
    }
    void hits(int n) {
        for (int i = 0; i < n; ++i) combo->addHit();
    }
    /// Which levels' effects show (entries 0 and 1 together; entry 2 is never touched).
    std::string shown() const {
        std::string s;
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(effects[l][0]->activeSelf(), effects[l][1]->activeSelf());
            EXPECT_FALSE(effects[l][2]->activeSelf());
            if (effects[l][0]->activeSelf()) s += std::to_string(l + 1);
        }
        return s;
    }
};

TEST_F(ComboMeterTest, LevelsStartAtFiveFifteenAndFortyHits) {
    EXPECT_EQ(ComboMeter::levelOf(f.engine), 0);
    hits(4);
    EXPECT_EQ(combo->level(), 0);
    hits(1);
    EXPECT_TRUE(combo->combo1());
    EXPECT_TRUE(combo->holding) << "a level change holds";
    EXPECT_EQ(shown(), "1");
    hits(9);  // 14, during the hold: nothing changes
    EXPECT_EQ(combo->level(), 1);
    hits(1);  // 15: level 2 at once, hold or not
    EXPECT_TRUE(combo->combo2());
    EXPECT_EQ(shown(), "2");
    // The count goes from 15 to 40 with no time in between, so the hold of level 2 doesn't keep
    // level 3 back either.
    hits(25);
    EXPECT_TRUE(combo->combo3());
    EXPECT_FALSE(combo->combo1() || combo->combo2());
    EXPECT_EQ(shown(), "3");
    EXPECT_EQ(ComboMeter::damageFactor(0), 1.0f);
    EXPECT_EQ(ComboMeter::damageFactor(3), 1.8f);
}

TEST_F(ComboMeterTest, AResetDuringTheHoldKeepsTheLevelUntilTheNextHitAfterIt) {
    hits(20);
    ASSERT_TRUE(combo->combo2());
    combo->reset();
    EXPECT_EQ(combo->hits, 0);
    EXPECT_EQ(f.plays("combo_lost"), 1) << "the lost-combo sound";
    EXPECT_EQ(f.plays("warning"), 0) << "the alarm is for low health and charge";
    EXPECT_TRUE(combo->combo2()) << "the multiplier stays while the change holds";
    // The hit at 2.9 s takes the count to 1 while level 2 still holds; the one at 3.1 s takes it
    // to 2, and only then is the level worked out again, as 0.
    f.seconds(2.9);
    hits(1);
    EXPECT_TRUE(combo->combo2()) << "still within 3 s";
    f.seconds(0.2);
    EXPECT_FALSE(combo->holding);
    EXPECT_TRUE(combo->combo2()) << "the hold's end recalculates nothing";
    hits(1);
    EXPECT_EQ(combo->level(), 0);
    EXPECT_EQ(shown(), "");
    combo->reset();
    EXPECT_EQ(f.plays("combo_lost"), 1) << "no sound when no level was set";
}

TEST_F(ComboMeterTest, ACountOfFiveToFourteenReachedDuringAHoldWaitsForTheNextCall) {
    hits(15);
    // The count returns to 0 but level 2 stays, so the next six hits reach level 1's range while
    // the higher level is still held.
    combo->reset();
    hits(6);  // count 6 while level 2 holds
    EXPECT_TRUE(combo->combo2());
    f.seconds(3.1);
    hits(1);  // count 7, after the hold: level 1 and a new hold
    EXPECT_TRUE(combo->combo1());
    EXPECT_TRUE(combo->holding);
}

TEST_F(ComboMeterTest, SlideImagesRestartEachTime) {
    combo->slideImage(true);
    combo->slideImage(true);
    combo->slideImage(false);
    // Shown once at scene start, then once per call.
    EXPECT_EQ(combo->slideImageGreen->getComponent<ShowCounter>()->shown, 3);
    // One showing at the start plus the single call with false makes 2; the calls for green leave
    // this image alone.
    EXPECT_EQ(combo->slideImageRed->getComponent<ShowCounter>()->shown, 2);
}

TEST_F(ComboMeterTest, EachFightStartsAtLevelZero) {
    // Level 3 is reached first, so a level carried over into the next scene would show up as 3
    // instead of 0.
    hits(40);
    f.load([](Scene& s) { s.createObject("Combo").addComponent<ComboMeter>(); });
    EXPECT_EQ(ComboMeter::levelOf(f.engine), 0);
}

}  // namespace
