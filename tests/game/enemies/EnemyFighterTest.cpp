/*
 * Drives an enemy's fight decisions frame by frame and reads the outcome from the flags on its two
 * animators: "Run" on the legs, "Punch" and "Intro" on the body. The fixture's spawn builds the
 * scene and wires the enemy up, and the cases then steer it through program-wide values such as
 * the fight-begun flag and the player's broken state. Those values are shared, so the order of
 * spawning and beginning the fight matters: a robot that is not from a wave clears the flag as it
 * appears.
 */
#include "engine/animation/AnimatorComponent.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using gb::game::Enemy;

/// An enemy with its two animators, a pelvis object and a target, without a physical body: the decision
/// logic is what these cases test.
struct EnemyFighterTest : ::testing::Test {
    // The pointers below refer to objects of the loaded scene and are null until spawn has run.
    gb::test::GameHarness h;
    Enemy* enemy = nullptr;
    gb::AnimatorComponent* legs = nullptr;
    gb::AnimatorComponent* body = nullptr;
    gb::GameObject* target = nullptr;
    gb::GameObject* marker = nullptr;

    void SetUp() override {
        h.engine.registerScene(0, "fight", [](gb::Scene&) {});
    }
    // Pelvis and target share x = 0 and y = 1, so the distance between them is exactly the z value
    // passed in. The gun and hand flags exclude each other here.
    void spawn(float distance, bool fromWave = false, bool gun = false) {
        h.engine.loadScene(0);
        auto& scene = *h.engine.currentScene();
        target = &scene.createObject("Target");
        target->transform().setPosition({0, 1, distance});
        auto& robot = scene.createObject("Enemy");
        // The robot stays inactive until its fields are set. The cases read the enemy count right
        // after spawning, so isFromWave must hold its value before activation.
        robot.setActive(false);
        auto& pelvis = scene.createObject("pelvis", &robot);
        pelvis.transform().setPosition({0, 1, 0});
        legs = &robot.addComponent<gb::AnimatorComponent>();
        legs->controllerName = "robot/legs";
        body = &robot.addComponent<gb::AnimatorComponent>();
        body->controllerName = "robot/body";
        marker = &scene.createObject("Marker", &robot);
        marker->setActive(false);
        enemy = &robot.addComponent<Enemy>();
        enemy->target = target;
        enemy->pelvisTransform = &pelvis;
        enemy->legsAnimator = legs;
        enemy->bodyAnimator = body;
        enemy->shoulderWeaponTargetPanel = marker;
        enemy->isFromWave = fromWave;
        enemy->weapon = gun;
        enemy->hand = !gun;
        enemy->distanceToPunch = 5;
        enemy->legsMaxSpeedAnimator = 1.7f;
        robot.setActive(true);
    }
    // Call it after spawn for a robot that is not from a wave; called before, its effect is wiped
    // out by the spawn.
    void beginFight() { h.engine.values().get<gb::game::EnemyFightFlags>().isFightBegin = true; }
};

TEST_F(EnemyFighterTest, CountsItselfAndWaitsInItsIntro) {
    spawn(20);
    EXPECT_EQ(h.engine.values().get<gb::game::FightTotals>().enemiesCount, 1.0f);
    EXPECT_TRUE(body->animator().getBool("Intro"));
    const int pose = body->animator().getInteger("IntroType");
    EXPECT_GE(pose, 1);
    EXPECT_LE(pose, 12);
    // 6.9 s and then 0.2 s more put the two checks on either side of the 7 s limit. The run flag
    // needs one further frame, because it is decided after the intro has ended.
    h.seconds(6.9);
    EXPECT_FALSE(enemy->introFinished);
    EXPECT_FALSE(legs->animator().getBool("Run"));
    h.seconds(0.2);
    EXPECT_TRUE(enemy->introFinished) << "the intro ends after 7 s at the latest";
    h.frame();
    EXPECT_TRUE(legs->animator().getBool("Run")) << "out of reach it runs";
}

TEST_F(EnemyFighterTest, ReachIsInclusiveAndSlowsTheLegs) {
    spawn(5);  // pelvis and target at the same height, exactly the reach apart
    beginFight();
    // Within reach, a leg speed above 0.2 drops to 0.1: 0.5 becomes 0.1. The comparison is strict,
    // so 0.2 itself stays.
    legs->setSpeed(0.5f);
    h.frame();
    EXPECT_FALSE(legs->animator().getBool("Run"));
    EXPECT_TRUE(body->animator().getBool("Punch"));
    EXPECT_FLOAT_EQ(legs->speed(), 0.1f);
    legs->setSpeed(0.2f);
    h.frame();
    EXPECT_FLOAT_EQ(legs->speed(), 0.2f) << "exactly 0.2 is left alone";
}

TEST_F(EnemyFighterTest, HaltsWhileThePlayerIsDownAndResumes) {
    spawn(3);
    beginFight();
    h.frame();
    ASSERT_TRUE(body->animator().getBool("Punch"));
    // Both flags must fall on the next frame, since a robot that merely stopped punching could
    // start running instead. Clearing the value is enough to resume, with no second intro.
    h.engine.values().get<gb::game::PlayerHealthShared>().isBroken = true;
    h.frame();
    EXPECT_FALSE(body->animator().getBool("Punch"));
    EXPECT_FALSE(legs->animator().getBool("Run"));
    h.engine.values().get<gb::game::PlayerHealthShared>().isBroken = false;
    h.frame();
    EXPECT_TRUE(body->animator().getBool("Punch"));
}

TEST_F(EnemyFighterTest, ARobotThatIsNotFromAWaveClearsTheSharedFlag) {
    // The flag is raised before the spawn on purpose, to show that the spawn lowers it again and
    // the robot still goes through its intro.
    beginFight();
    spawn(10, /*fromWave=*/false);
    EXPECT_FALSE(h.engine.values().get<gb::game::EnemyFightFlags>().isFightBegin);
    h.frame();
    EXPECT_FALSE(enemy->introFinished);
}

TEST_F(EnemyFighterTest, AWaveRobotAfterTheStartEndsItsIntroAtOnce) {
    spawn(10, /*fromWave=*/true);
    beginFight();
    EXPECT_EQ(h.engine.values().get<gb::game::FightTotals>().enemiesCount, 0.0f) << "waves count their own";
    h.frame();
    EXPECT_TRUE(enemy->introFinished);
}

TEST_F(EnemyFighterTest, GunRobotPausesStandStillAndDoNotAttack) {
    spawn(3, false, /*gun=*/true);
    beginFight();
    int attacking = 0, pausedAttacking = 0, frames = 0;
    // This runs 1800 frames, enough for several pauses. With windows averaging 2 s and pauses
    // averaging 5.5 s the expected share of attack is about 2 / 7.5, or 27 %, well inside the
    // limits of 180 and 900 frames.
    for (int i = 0; i < 60 * 30; ++i) {
        // A pause that has begun by the start of a frame holds the attack from that frame's physics step.
        const bool pausedBefore = enemy->isWeaponPause;
        h.frame();
        ++frames;
        const bool punch = body->animator().getBool("Punch");
        if (punch) ++attacking;
        // A frame counts only if the pause held both before and after it, which leaves out the
        // frames where a pause begins or ends.
        if (pausedBefore && enemy->isWeaponPause && punch) ++pausedAttacking;
        EXPECT_FALSE(legs->animator().getBool("Run"));
    }
    EXPECT_EQ(pausedAttacking, 0);
    // Windows of 1 … 3 s between pauses of 4 … 7 s: it attacks between a tenth and a half of the time.
    EXPECT_GT(attacking, frames / 10);
    EXPECT_LT(attacking, frames / 2);
}

TEST_F(EnemyFighterTest, TargetMarkerFollowsAiming) {
    spawn(10);
    h.engine.values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon = true;
    h.frame();
    EXPECT_TRUE(marker->activeSelf());
    h.engine.values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon = false;
    h.frame();
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
