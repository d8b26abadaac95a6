/*
 * Tests how kills turn into stars, texts and the victory panel. fight() puts an enemy total into
 * the engine-wide values and loads a small arena with a VictoryTracker; the tests then call
 * countKill and step time. Stars and the stored result change at the kill itself, while chimes and
 * the panel follow with delays, so the order of kills and time steps matters. Results are read
 * from the tracker, the store, the recorded sounds and the engine's clock.
 */
#include "engine/ui/Animator.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/VictoryTracker.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::FightTotals;
using gb::game::VictoryTracker;
namespace keys = gb::keys;

struct VictoryTest : ::testing::Test {
    gb::test::FightFixture f;
    // Set by fight() and pointing into the scene it loads, so call fight() before using it.
    VictoryTracker* v = nullptr;

    /// An arena whose enemies counted themselves into the total while it was created.
    void fight(int enemies) {
        // The total outlives a scene because it sits in the engine's values; it starts from zero
        // and is filled while the scene is being built.
        f.engine.values().get<FightTotals>().enemiesCount = 0;
        f.load([this, enemies](Scene& s) {
            f.engine.values().get<FightTotals>().enemiesCount = static_cast<float>(enemies);
            v = &s.createObject("Viktory").addComponent<VictoryTracker>();
            v->sound = &s.createObject("Sounds").addComponent<gb::game::SoundSource>();
            v->progressBar = &s.createObject("KillBar").addComponent<gb::ui::Image>();
            v->killCountText = &s.createObject("Counter").addComponent<gb::ui::Text>();
            v->victoryPanel = &s.createObject("ViktoryPanel");
            v->victoryPanel->setActive(false);
            // Stars start hidden, each with its own Animator, because the pop of one star is
            // delayed independently of the others.
            for (GameObject** star : {&v->star1, &v->star2, &v->star3}) {
                *star = &s.createObject("Star");
                (*star)->addComponent<gb::ui::Element>();
                (*star)->addComponent<gb::ui::Animator>();
                (*star)->setActive(false);
            }
        });
    }
    int starsShown() const {
        return int(v->star1->activeSelf()) + int(v->star2->activeSelf()) + int(v->star3->activeSelf());
    }
};

TEST(VictoryStars, FromWholeNumbersAtEachQuarter) {
    struct Case {
        int kills, total, stars;
    };
    // Star n needs kills * 4 >= total * n, which avoids rounding. For 12 enemies, 3 kills give 12
    // >= 12 and one star, while 8 give 32 < 36 and stay at two. For 99, 74 kills give 296 < 297,
    // so the third star comes at 75. A total of 0 meets that comparison for every n and still has
    // to give no stars.
    const Case cases[] = {{0, 4, 0},  {1, 4, 1}, {2, 4, 2},   {3, 4, 3},   {1, 3, 1},   {2, 3, 2},
                          {3, 3, 3},  {1, 1, 3}, {2, 12, 0},  {3, 12, 1},  {6, 12, 2},  {8, 12, 2},
                          {9, 12, 3}, {0, 0, 0}, {24, 99, 0}, {25, 99, 1}, {74, 99, 2}, {75, 99, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(VictoryTracker::starsFor(c.kills, c.total), c.stars) << c.kills << " of " << c.total;
    EXPECT_EQ(VictoryTracker::counterText(3, 12), "3/12");
    EXPECT_EQ(VictoryTracker::counterText(0, 0), "0/0");
}

TEST_F(VictoryTest, TwelveEnemiesGiveTheThirdStarAtTheNinthKill) {
    fight(12);
    EXPECT_EQ(v->killCountText->text, "0/12");
    std::vector<int> starsAfter;
    for (int k = 1; k <= 12; ++k) {
        v->countKill();
        starsAfter.push_back(v->starsCount);
        EXPECT_EQ(f.store->getInt(keys::kStarsCount), v->starsCount) << "written at every kill";
    }
    // The changes fall on kills 3, 6 and 9, a quarter, half and three quarters of 12.
    EXPECT_EQ(starsAfter, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(v->killCountText->text, "12/12");
    EXPECT_NEAR(v->progressBar->fillAmount, 1.0f, 1e-5f);
}

TEST_F(VictoryTest, StarsPopInOneAfterAnotherAndVictoryFollowsTheLastKill) {
    fight(1);
    v->countKill();
    EXPECT_EQ(starsShown(), 3) << "one enemy: all three stars with the single kill";
    EXPECT_EQ(f.plays("star"), 1) << "each chime with its star's pop";
    const auto* third = v->star3->getComponent<gb::ui::Animator>();
    EXPECT_TRUE(third->isPlaying("PopIn"));
    // A negative elapsed time is a start delay still running: the star object is already active,
    // but its pop has not begun.
    EXPECT_LT(third->elapsed(), 0.0f) << "the third waits for the first two";
    // The second chime is heard by 0.2 s and the third by 0.35 s after the kill.
    f.seconds(0.2);
    EXPECT_EQ(f.plays("star"), 2);
    f.seconds(0.15);
    ASSERT_EQ(f.plays("star"), 3);
    std::vector<float> heard;
    // The pitch heard is the product of both factors, so the check holds however the step of 0.12
    // is split between them.
    for (const gb::PlayRecord& p : f.audio.plays())
        if (p.clip == "star") heard.push_back(p.pitch * p.rate);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 1.0f, 1e-4f);
    EXPECT_NEAR(heard[1], 1.12f, 1e-4f) << "a step higher each";
    EXPECT_NEAR(heard[2], 1.24f, 1e-4f);
    // Counted from the kill, the panel is still closed at 1.1 s and open by 1.3 s.
    f.seconds(0.75);
    EXPECT_FALSE(v->victoryPanel->activeSelf());
    f.seconds(0.2);
    EXPECT_TRUE(v->victoryPanel->activeSelf());
    EXPECT_EQ(f.plays("victory"), 1) << "its own sting, not the boss gong";
    EXPECT_EQ(f.plays("gong"), 0);
    EXPECT_EQ(f.store->getInt(keys::kStarsCount), 3);
}

TEST_F(VictoryTest, FourEnemiesStarAtEachOfTheFirstThreeKills) {
    fight(4);
    for (int k = 1; k <= 3; ++k) {
        v->countKill();
        // With four enemies each kill is a full quarter, so kill k shows star k.
        EXPECT_EQ(starsShown(), k);
    }
    // Longer than the delay before the panel, so only the missing fourth kill can be holding it
    // back.
    f.seconds(2);
    EXPECT_FALSE(v->victoryPanel->activeSelf()) << "no victory while kills and total differ";
    v->countKill();
    f.seconds(1.3);
    EXPECT_TRUE(v->victoryPanel->activeSelf());
}

TEST_F(VictoryTest, NoEnemiesReadZeroOfZeroWithoutDividing) {
    fight(0);
    EXPECT_EQ(v->killCountText->text, "0/0");
    EXPECT_EQ(v->enemyTotal, 0.0f);
    EXPECT_EQ(v->progressBar->fillAmount, 0.0f);
    EXPECT_FALSE(f.store->hasKey(keys::kStarsCount)) << "no kill, no result written";
    // Zero kills equal a total of zero, yet that must not count as a victory.
    f.seconds(3);
    EXPECT_FALSE(v->victoryPanel->activeSelf());
}

TEST_F(VictoryTest, ATotalThatGrowsLaterKeepsTheStarsAlreadyWon) {
    fight(2);
    v->countKill();
    EXPECT_EQ(v->starsCount, 2);
    // One kill of two gave two stars. Against the new total even 2 of 10 would earn none, as 8 <
    // 10, so the count has to be held rather than recomputed downwards.
    f.engine.values().get<FightTotals>().enemiesCount = 10;  // a wave announced more robots
    v->updateTexts();
    EXPECT_EQ(v->killCountText->text, "1/10");
    v->countKill();
    EXPECT_EQ(v->starsCount, 2) << "stars are never taken back";
    EXPECT_EQ(starsShown(), 2);
}

TEST_F(VictoryTest, VictoryEndsSlowMotionAndAiming) {
    fight(1);
    f.engine.time().setTimeScale(0.05f);
    f.engine.time().setFixedDeltaTime(0.001f);
    f.engine.values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon = true;
    v->countKill();
    // The delay runs in scaled time: 1.2 s at a scale of 0.05 takes 1.2 / 0.05 = 24 s, and one
    // more second gives room.
    f.seconds(1.2 / 0.05 + 1);
    EXPECT_TRUE(v->victoryPanel->activeSelf());
    EXPECT_EQ(f.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(f.engine.time().fixedDeltaTime(), gb::Time::kBaseFixedDeltaTime);
    EXPECT_FALSE(f.engine.values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon);
}

}  // namespace
