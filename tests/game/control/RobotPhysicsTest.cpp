// The player's robot on the real physics at the project's step: it stands, runs along its facing and
// stops, turns to a new marker, punches hard enough for the damage bands, collapses without springs, and
// stays sane through ten minutes of fighting.

#include "engine/core/MathUtil.h"
#include "game/control/AttackInput.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "tests/game/control/RobotFight.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gb::Key;
using gb::test::RobotFight;

// Height is left out, so the pelvis bobbing or sinking does not count as drift: (0, 1, 0) and (3,
// 2, 4) are 5 apart.
float horizontalDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Sets the attack input's held state directly instead of going through a key. It stays held until
// this is called with false. The robot's game object must carry an AttackInput, as the result is
// used without a null check.
void punch(RobotFight& f, bool held) {
    f.body().gameObject().getComponent<gb::game::AttackInput>()->setPunchHeld(held);
}

TEST(RobotPhysicsTest, StandingAMinuteKeepsThePelvisUprightAndInPlace) {
    RobotFight f;
    const glm::vec3 start = f.pelvisPosition();
    float worstTilt = 0;
    // The tilt is sampled once a second, so a sway that comes and goes between two samples does
    // not show. Drift, height and heading are read only at the end of the minute.
    for (int s = 0; s < 60; ++s) {
        f.seconds(1);
        worstTilt = std::max(worstTilt, f.tilt());
    }
    EXPECT_LT(worstTilt, 5.0f);
    EXPECT_LT(horizontalDistance(f.pelvisPosition(), start), 0.3f);
    EXPECT_NEAR(f.pelvisPosition().y, 1.06f, 0.08f) << "in the stance's slight crouch";
    EXPECT_NEAR(f.heading(), 0.0f, 2.0f);
}

// The run is measured on open floor: in the game's arena five seconds of running from one wall end right
// at the other, where the wall, not the drive, decides the distance.
TEST(RobotPhysicsTest, HoldingForwardRunsAlongTheFacingAndReleasingStops) {
    constexpr float kOpenFloor = 40.0f;
    // Starting at z = -15 leaves 53 m up to the limit checked below. Even at the highest speed
    // allowed here, 9 m/s, five seconds cover 45 m and end at z = 30.
    RobotFight f({0, 0, -15}, {}, kOpenFloor);
    // The start is taken after half a second, so movement while the robot settles from its spawn
    // is not counted as running.
    f.seconds(0.5);
    const glm::vec3 start = f.pelvisPosition();
    f.hold(Key::W, true);
    float worstTilt = 0, topSpeed = 0;
    // 50 steps of 0.1 s make the five seconds that kRunSeconds stands for below, so the two have
    // to change together.
    for (int i = 0; i < 50; ++i) {
        f.seconds(0.1);
        worstTilt = std::max(worstTilt, f.tilt());
        topSpeed = std::max(topSpeed, f.horizontalSpeed());
    }
    const glm::vec3 end = f.pelvisPosition();
    ::testing::Test::RecordProperty("run_distance_5s", std::to_string(end.z - start.z));
    ::testing::Test::RecordProperty("run_top_speed", std::to_string(topSpeed));
    const float ran = end.z - start.z;
    EXPECT_GT(ran, 15.0f) << "along the facing (+Z), at a run";
    EXPECT_LT(end.z, kOpenFloor - 2.0f) << "it never reached the wall";
    // The distance is the drive's own: no faster than its top speed held all along (nothing flings it), and
    // most of that, so it gathers speed within the first second and holds its run.
    constexpr float kRunSeconds = 5.0f;
    EXPECT_LT(ran, topSpeed * kRunSeconds);
    // With a top speed of 6 m/s, the run must come out between 21 and 30 m.
    EXPECT_GT(ran, 0.7f * topSpeed * kRunSeconds);
    EXPECT_LT(std::fabs(end.x - start.x), 0.6f);
    EXPECT_GT(topSpeed, 4.0f);
    EXPECT_LT(topSpeed, 9.0f);
    EXPECT_LT(worstTilt, 12.0f);
    f.hold(Key::W, false);
    f.seconds(1.5);
    EXPECT_LT(f.horizontalSpeed(), 0.3f) << "released, it stops within a second and a half";
    // One low speed reading could be a passing moment, so two more seconds of standing show that
    // the robot does not creep on.
    const glm::vec3 stopped = f.pelvisPosition();
    f.seconds(2);
    EXPECT_LT(horizontalDistance(f.pelvisPosition(), stopped), 0.15f);
    EXPECT_LT(f.tilt(), 5.0f);
}

TEST(RobotPhysicsTest, TurningToANewMarkerCompletesWithinASecond) {
    struct Turn {
        Key key;
        float heading;
    };
    RobotFight f;
    f.seconds(0.5);
    // The headings go 0, 90, 180, -90, so each turn is a quarter turn to the right, the last one
    // crossing the jump from 180 to -180.
    for (const Turn t : {Turn{Key::D, 90.0f}, Turn{Key::S, 180.0f}, Turn{Key::A, -90.0f}}) {
        f.hold(t.key, true);
        // -1 stands for "not reached". A real time is at least 0.01, which is why the check for
        // more than 0 tells the two apart.
        double reached = -1;
        for (int i = 1; i <= 100 && reached < 0; ++i) {
            f.seconds(0.01);
            // heading() jumps between 180 and -180, so plain subtraction would put -179 at 359
            // degrees from 180. deltaAngle measures across the jump and gives 1.
            if (std::fabs(gb::math::deltaAngle(f.heading(), t.heading)) < 5) reached = i * 0.01;
        }
        f.hold(t.key, false);
        EXPECT_GT(reached, 0) << "never faced " << t.heading;
        EXPECT_LE(reached, 1.0) << "facing " << t.heading;
        // The key is already up here, so the facing has to hold without input. The wait also lets
        // the robot settle before the next turn is timed.
        f.seconds(1.5);
        EXPECT_LT(std::fabs(gb::math::deltaAngle(f.heading(), t.heading)), 4.0f) << "it keeps the new facing";
    }
}

TEST(RobotPhysicsTest, APunchSwingsTheFistsThroughTheSpaceInFrontFastEnoughForTheDamageBands) {
    RobotFight f;
    f.seconds(0.5);
    punch(f, true);
    // `where` belongs to the moment of `best`: it is overwritten only when a faster sample comes,
    // so the position checks below judge the fist at its peak speed.
    struct Fist {
        const char* name;
        float best = 0;
        glm::vec3 where{0};
    } fists[] = {{"handL"}, {"handR"}};
    float worstTilt = 0;
    for (int i = 0; i < 300; ++i) {
        f.h.frame(0.01f);
        // Undoes the pelvis's rotation, so offsets read as z ahead of the robot and y above its
        // pelvis, however it has turned or leaned in this frame.
        const glm::quat facing = glm::inverse(f.pelvis().rotation());
        for (Fist& fist : fists) {
            gb::Body& hand = f.piece(fist.name);
            // Speed is taken relative to the pelvis, so movement of the whole robot does not pass
            // for a faster punch.
            const float speed = glm::length(hand.velocity() - f.pelvis().velocity());
            if (speed > fist.best) {
                fist.best = speed;
                fist.where = facing * (hand.position() - f.pelvisPosition());
            }
        }
        worstTilt = std::max(worstTilt, f.tilt());
    }
    for (const Fist& fist : fists) {
        ::testing::Test::RecordProperty(std::string(fist.name) + "_max_speed", std::to_string(fist.best));
        EXPECT_GE(fist.best, 20.0f) << fist.name << ": the lightest weight needs 20 (on a body part)";
        EXPECT_LE(fist.best, 45.0f) << fist.name;
        EXPECT_GT(fist.where.z, 0.6f) << fist.name << " is fastest in front of the robot";
        EXPECT_GT(fist.where.y, 0.1f) << fist.name << " at chest or head height";
        EXPECT_LT(fist.where.y, 1.3f) << fist.name;
    }
    EXPECT_LT(worstTilt, 10.0f) << "punching never throws the robot off balance";
    punch(f, false);
}

TEST(RobotPhysicsTest, AClubSwingsFastInFrontAndTheGunArmHoldsStillForward) {
    // The active weapon has to be in the store before the robot is built, so it goes in through
    // `prepare` and not after construction.
    RobotFight club(gb::scenes::kPlayerSpawn,
                    [](gb::ProgressStore& store) { store.setInt(gb::keys::kActiveWeapon, 2); });
    club.seconds(0.5);
    punch(club, true);
    float fastest = 0, worstTilt = 0;
    glm::vec3 where{0};
    for (int i = 0; i < 200; ++i) {
        club.h.frame(0.01f);
        const float speed = glm::length(club.piece("handR").velocity() - club.pelvis().velocity());
        if (speed > fastest) {
            fastest = speed;
            where = glm::inverse(club.pelvis().rotation()) *
                    (club.piece("handR").position() - club.pelvisPosition());
        }
        worstTilt = std::max(worstTilt, club.tilt());
    }
    ::testing::Test::RecordProperty("club_hand_max_speed", std::to_string(fastest));
    EXPECT_GE(fastest, 20.0f) << "the swing reaches the damage bands";
    EXPECT_GT(where.z, 0.3f) << "the club comes down in front";
    EXPECT_LT(worstTilt, 12.0f);

    // A second robot in its own harness. No punch is held, so this is the arm's resting pose,
    // given 1.5 s to come up.
    RobotFight gun(gb::scenes::kPlayerSpawn,
                   [](gb::ProgressStore& store) { store.setInt(gb::keys::kActiveWeapon, 9); });
    gun.seconds(1.5);
    const glm::vec3 fist =
        glm::inverse(gun.pelvis().rotation()) * (gun.piece("handR").position() - gun.pelvisPosition());
    EXPECT_GT(fist.z, 0.6f) << "the gun arm points forward";
    EXPECT_GT(fist.y, 0.4f) << "at shoulder height";
    EXPECT_LT(glm::length(gun.piece("handR").velocity()), 0.3f) << "and holds still to aim";
}

TEST(RobotPhysicsTest, WithTheSpringsAtZeroItCollapses) {
    RobotFight f;
    f.seconds(0.5);
    const float standing = f.pelvisPosition().y;
    f.body().setAllSprings(0);
    f.seconds(5);
    // The limit follows the height measured before the springs were cut: from 1.06 m, the pelvis
    // has to sink below about 0.64 m.
    EXPECT_LT(f.pelvisPosition().y, 0.6f * standing);
}

TEST(RobotPhysicsTest, TenMinutesOfFightingNeitherJittersNorExplodes) {
    RobotFight f;
    const Key directions[] = {Key::W, Key::D, Key::S, Key::A};
    float worstStandingTilt = 0, fastestStillHand = 0, fastestBody = 0;
    for (int cycle = 0; cycle < 120; ++cycle) {  // 120 cycles of 5 s: run, punch, stand
        // The keys go round a square (+Z, +X, -Z, -X), so four runs roughly cancel out. 120 cycles
        // make 30 rounds.
        const Key key = directions[cycle % 4];
        f.hold(key, true);
        f.seconds(1.2);
        f.hold(key, false);
        punch(f, true);
        f.seconds(2.0);
        punch(f, false);
        // This pause keeps the end of the last punch and the braking out of the still-hand
        // readings that follow.
        f.seconds(1.3);
        for (int i = 0; i < 50; ++i) {  // the last half second of standing still
            f.h.frame(0.01f);
            for (const char* hand : {"handL", "handR"})
                fastestStillHand = std::max(fastestStillHand, glm::length(f.piece(hand).velocity()));
        }
        worstStandingTilt = std::max(worstStandingTilt, f.tilt());
        for (gb::Body* piece : f.body().pieces) {
            const glm::vec3 p = piece->position();
            // This check has to come first: std::max returns its first argument when the second is
            // NaN, so a NaN z would slip through the wall check below. ASSERT ends the test at the
            // first bad cycle.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "cycle " << cycle;
            ASSERT_LT(std::max(std::fabs(p.x), std::fabs(p.z)), 16.5f) << "inside the walls, cycle " << cycle;
            // Read only at the end of a cycle, with the robot standing. That is why the limit can
            // be 5 m/s although a punching fist passes 20.
            fastestBody = std::max(fastestBody, glm::length(piece->velocity()));
        }
        ASSERT_GT(f.pelvisPosition().y, 0.8f) << "still on its feet, cycle " << cycle;
    }
    EXPECT_LT(worstStandingTilt, 8.0f);
    EXPECT_LT(fastestStillHand, 0.5f) << "a robot at rest is at rest";
    EXPECT_LT(fastestBody, 5.0f) << "and nothing of it flies off";
}

}  // namespace
