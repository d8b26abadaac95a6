// The drive: the speed tables, the push's ramp and charge factor, the attack and the motor hum.

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/ScenePhysics.h"
#include "game/control/RobotDrive.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/StatTables.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using gb::game::RobotDrive;
using gb::game::RunSpeed;

// Reads the shipped stats.json, so a change to a listed cell there has to be made here as well.
TEST(RobotDriveTablesTest, CellsOfTheThreeTables) {
    const auto tables =
        gb::test::loadContent<gb::game::StatTables>(gb::contentDir() / "robots" / "stats.json");
    struct RunCell {
        int model, level;
        RunSpeed expected;
    };
    // Each row is model, level, then top speed and animation speed. Level 0, a part never
    // upgraded, reads the same cell as level 1: model 0 gives 120 and 1.5 for both.
    const RunCell runs[] = {
        {0, 1, {120, 1.5f}}, {0, 0, {120, 1.5f}},  {0, 5, {160, 1.9f}},  {2, 2, {140, 1.7f}},
        {3, 3, {178, 2.2f}}, {8, 3, {178, 2.2f}},  {6, 4, {180, 2.2f}},  {7, 4, {212, 2.6f}},
        {9, 5, {250, 3.0f}}, {10, 2, {165, 2.1f}}, {11, 1, {160, 1.8f}}, {11, 5, {200, 2.6f}},
    };
    for (const auto& c : runs) {
        const auto got = RobotDrive::runSpeed(tables, c.model, c.level);
        // Asserted before the result is used, since a lookup outside the table returns nothing to
        // dereference.
        ASSERT_TRUE(got) << c.model << "/" << c.level;
        EXPECT_EQ(got->maxMoveSpeed, c.expected.maxMoveSpeed) << c.model << "/" << c.level;
        EXPECT_FLOAT_EQ(got->animatorRunSpeed, c.expected.animatorRunSpeed) << c.model << "/" << c.level;
    }
    struct Cell {
        int model, level;
        float expected;
    };
    // These results are dereferenced without a check, so rows may only name cells that exist.
    const Cell punches[] = {{0, 1, 1.5f}, {0, 0, 1.5f}, {0, 5, 2.7f}, {4, 5, 3.3f}, {6, 2, 2.3f},
                            {8, 2, 2.3f}, {7, 4, 3.4f}, {9, 5, 4.0f}, {11, 3, 2.8f}};
    for (const auto& c : punches)
        EXPECT_FLOAT_EQ(*RobotDrive::punchSpeed(tables, c.model, c.level), c.expected) << c.model;
    // Guns keep their weapon numbers, from 7 up, instead of counting from 0. Level 0 has a cell
    // here too: model 13 gives 5.
    const Cell guns[] = {{7, 1, 1.0f},  {8, 3, 2.0f},   {9, 3, 2.0f},
                         {11, 2, 3.1f}, {13, 5, 10.0f}, {13, 0, 5.0f}};
    for (const auto& c : guns)
        EXPECT_FLOAT_EQ(*RobotDrive::shootSpeed(tables, c.model, c.level), c.expected) << c.model;
}

// Probes just past each edge: models run from 0 to 11, guns from 7 to 13 and levels up to 5. A
// caller must be ready for an empty result, as the drive is when it keeps its scene values.
TEST(RobotDriveTablesTest, OutsideTheTablesIsNothing) {
    const auto tables =
        gb::test::loadContent<gb::game::StatTables>(gb::contentDir() / "robots" / "stats.json");
    EXPECT_FALSE(RobotDrive::runSpeed(tables, 12, 1));
    EXPECT_FALSE(RobotDrive::runSpeed(tables, -1, 1));
    EXPECT_FALSE(RobotDrive::runSpeed(tables, 0, 6));
    EXPECT_FALSE(RobotDrive::runSpeed(tables, 0, -1));
    EXPECT_FALSE(RobotDrive::punchSpeed(tables, 12, 1));
    EXPECT_FALSE(RobotDrive::shootSpeed(tables, 6, 1)) << "clubs have no shooting speed";
    EXPECT_FALSE(RobotDrive::shootSpeed(tables, 14, 1));
    EXPECT_FALSE(RobotDrive::shootSpeed(tables, 7, 6));
}

TEST(RobotDriveTablesTest, TheSentinelChargeNeverMultipliesThePush) {
    EXPECT_FLOAT_EQ(RobotDrive::driveFactor(100), 1.0f);
    EXPECT_FLOAT_EQ(RobotDrive::driveFactor(1), 1.0f);
    EXPECT_FLOAT_EQ(RobotDrive::driveFactor(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(RobotDrive::driveFactor(-7), 0.0f);
}

// A RobotDrive on a bare object with the real animator controllers, and a free pelvis body without gravity.
struct RobotDriveFixture : ::testing::Test {
    // Owns the engine and its scene; the pointers below are null until build() and belong to that
    // scene.
    gb::test::GameHarness h;
    RobotDrive* move = nullptr;
    gb::AnimatorComponent* legs = nullptr;
    gb::AnimatorComponent* body = nullptr;
    gb::Body* pelvis = nullptr;
    // A test's hook for changing the drive while the scene is being made. Not gtest's SetUp, which
    // is spelled differently and would run by itself. The default does nothing, so build() can
    // call it without a check.
    std::function<void(RobotDrive&)> setUp = [](RobotDrive&) {};

    // Called by each test itself, not before it, so that the store and the hook can be filled
    // first: the drive takes its speeds from the store as the scene starts.
    void build() {
        h.engine.registerScene(0, "drive", [this](gb::Scene& s) {
            auto& skeleton = s.createObject("Skeleton");
            // Legs and body are two animators on one object, each with its own controller, so
            // running and punching can be checked apart.
            legs = &skeleton.addComponent<gb::AnimatorComponent>();
            legs->controllerName = "robot/legs";
            body = &skeleton.addComponent<gb::AnimatorComponent>();
            body->controllerName = "robot/body";
            auto& p = s.createObject("Pelvis");
            pelvis = &p.addComponent<gb::Body>();
            pelvis->colliders.push_back(gb::ColliderSettings::box({0.2f, 0.2f, 0.2f}));
            pelvis->mass = 60;
            // Without gravity, the velocity measured in the push test comes from the push alone.
            pelvis->useGravity = false;
            move = &s.createObject("Robot").addComponent<RobotDrive>();
            move->legsAnimator = legs;
            move->bodyAnimator = body;
            move->pelvisBody = pelvis;
            // Last, when the drive is wired but has not started: values set here stand for those
            // of a scene, which the stored parts may then replace.
            setUp(*move);
        });
        h.engine.loadScene(0);
    }
    gb::game::DriveFlags& flags() { return h.engine.values().get<gb::game::DriveFlags>(); }
    // One frame of 0.01 s is one physics step, so the tests can count steps as hundredths of a
    // second.
    void step() { h.frame(0.01f); }
};

TEST_F(RobotDriveFixture, FreshStoreGivesTheStartingLegsAndHands) {
    // A value the tests' gun cells do not hold, so it is plain that nothing wrote over it.
    setUp = [](RobotDrive& m) { m.animatorShootSpeed = 0.7f; };
    build();
    EXPECT_EQ(move->maxMoveSpeed, 120);
    EXPECT_FLOAT_EQ(move->animatorRunSpeed, 1.5f);
    EXPECT_FLOAT_EQ(move->animatorPunchSpeed, 1.5f);
    EXPECT_FLOAT_EQ(move->animatorShootSpeed, 0.7f) << "no gun key: the scene's value stays";
}

TEST_F(RobotDriveFixture, StoredModelsAndLevelsPickTheirCells) {
    h.store->setInt(gb::keys::kActiveLegs, 7);
    // The upgrade keys count from 1: legs 7 use number 8, and gun 13, the seventh gun after 6,
    // uses number 7.
    h.store->setInt(gb::keys::numbered(gb::keys::kLegsSpeedType, 8), 4);
    h.store->setInt(gb::keys::kActiveWeapon, 13);
    h.store->setInt(gb::keys::numbered(gb::keys::kGunSpeedType, 7), 5);
    h.store->setInt(gb::keys::kActiveHands, 12);
    // Level 5 for model 0. Hands 12 fall back to that model and to its level as well, giving 2.7
    // in place of the 0.9 set below.
    h.store->setInt(gb::keys::numbered(gb::keys::kHandsSpeedType, 1), 5);
    setUp = [](RobotDrive& m) { m.animatorPunchSpeed = 0.9f; };
    build();
    EXPECT_EQ(move->maxMoveSpeed, 212);
    EXPECT_FLOAT_EQ(move->animatorRunSpeed, 2.6f);
    EXPECT_FLOAT_EQ(move->animatorShootSpeed, 10.0f);
    EXPECT_FLOAT_EQ(move->animatorPunchSpeed, 2.7f) << "hands 12 is not one of the 12 models: model 0's cell";
    EXPECT_TRUE(h.engine.log().contains("WeaponsAktivePrefs = 13"));
}

TEST_F(RobotDriveFixture, ALevelAboveFiveLeavesTheSceneValues) {
    // There is no cell for level 6, so the lookup gives nothing and the component's own 500 stays.
    h.store->setInt(gb::keys::numbered(gb::keys::kLegsSpeedType, 1), 6);
    build();
    EXPECT_EQ(move->maxMoveSpeed, 500);
}

TEST_F(RobotDriveFixture, ThePushRampsByTenToTheFirstStepPastTheTopAndResetsOnRelease) {
    setUp = [](RobotDrive& m) { m.isTesting = true; };
    build();
    // Set after build(), because starting has just written the table's 120 here. A top that is no
    // multiple of 10 shows where the ramp ends.
    move->maxMoveSpeed = 128;
    flags().isJoystickPressMove = true;
    std::vector<float> seen;
    for (int i = 0; i < 16; ++i) {
        step();
        seen.push_back(move->acceleration);
    }
    EXPECT_FLOAT_EQ(seen[0], 10);
    EXPECT_FLOAT_EQ(seen[1], 20);
    // Step 12 reaches 120, still below 128, so step 13 adds 10 once more; at 130 the ramp stops.
    EXPECT_FLOAT_EQ(seen[12], 130);
    EXPECT_FLOAT_EQ(seen[15], 130) << "ends at the first multiple of 10 not below the top";
    EXPECT_TRUE(legs->getBool("Run"));
    flags().isJoystickPressMove = false;
    // One step is enough: the push drops to 0 at once and does not ramp down.
    step();
    EXPECT_FLOAT_EQ(move->acceleration, 0);
    EXPECT_FALSE(legs->getBool("Run"));
}

TEST_F(RobotDriveFixture, HalfChargeGivesHalfThePushAndTheSentinelCountsAsFull) {
    build();
    // A top of 10 is reached by the first step of the ramp, so a single step already pushes in
    // full.
    move->maxMoveSpeed = 10;
    move->pushPerUnit = 1;
    // Clears velocity and ramp on each call, so the three results differ by the charge alone. The
    // button is held for just one step.
    auto speedAfterOneStep = [&](float energyFactor) {
        pelvis->setVelocity(glm::vec3(0));
        move->acceleration = 0;
        h.engine.values().get<gb::game::PlayerHealthShared>().energyFactor = energyFactor;
        flags().isButtonPressMove = true;
        step();
        flags().isButtonPressMove = false;
        return pelvis->velocity().z;
    };
    const float full = speedAfterOneStep(1.0f);
    EXPECT_NEAR(full, 10 * 0.01f, 1e-4f) << "an acceleration of 10 along the pelvis's forward for one step";
    // Half the charge, half the gain: 0.05 after one step instead of 0.1.
    EXPECT_NEAR(speedAfterOneStep(0.5f), full * 0.5f, 1e-5f);
    EXPECT_NEAR(speedAfterOneStep(100.0f), full, 1e-5f) << "the sentinel 100 is no hundredfold launch";
}

TEST_F(RobotDriveFixture, ABrokenRobotNeitherRunsNorAttacks) {
    build();
    // Broken only after the start, with both commands held down, so it is this state and no lack
    // of input that stops the robot.
    h.engine.values().get<gb::game::PlayerHealthShared>().isBroken = true;
    flags().isButtonPressMove = true;
    flags().punch = true;
    for (int i = 0; i < 5; ++i) step();
    EXPECT_FLOAT_EQ(move->acceleration, 0);
    EXPECT_FALSE(legs->getBool("Run"));
    EXPECT_FALSE(body->getBool("Punch"));
}

TEST_F(RobotDriveFixture, AttackPlaysAtTheHandsSpeedAndSwellsTheHum) {
    build();
    flags().punch = true;
    // 25 steps of 0.01 s are 0.25 s, and the volume starts from 0.
    for (int i = 0; i < 25; ++i) step();
    EXPECT_TRUE(body->getBool("Punch"));
    EXPECT_FLOAT_EQ(body->speed(), 1.5f);
    EXPECT_NEAR(move->volume, 0.5f, 1e-4f) << "2 per second for 0.25 s";
    for (int i = 0; i < 100; ++i) step();
    // A step adds 0.02, and the limit is looked at before adding, so the volume may end up to one
    // step past 1; the tolerance leaves room for that.
    EXPECT_NEAR(move->volume, 1.0f, 0.021f) << "stops rising once at 1";
    const float peak = move->volume;
    flags().punch = false;
    for (int i = 0; i < 100; ++i) step();
    EXPECT_NEAR(move->volume, peak - 0.5f, 1e-3f) << "0.5 per second down";
    // Two more seconds at this rate would take off 1.0, far more than is left, so the floor must
    // hold. The tolerance is a little over one step of 0.005.
    for (int i = 0; i < 200; ++i) step();
    EXPECT_NEAR(move->volume, 0.3f, 0.006f) << "never below 0.3 while idle";
    EXPECT_FALSE(body->getBool("Punch"));
}

TEST_F(RobotDriveFixture, ATapHoldsTheAttackForOneStrikeAtTheHandsSpeed) {
    build();
    move->tapStrikeClipSeconds = 0.45f;
    step();
    // The count keeps what the held flag loses: a press that is over before the step still leaves
    // 1 here. The drive sets it back to 0 when it takes the tap up.
    flags().punchPresses = 1;  // pressed and let go before this step: `punch` is already false
    step();
    EXPECT_EQ(flags().punchPresses, 0) << "taken up";
    int held = 0;  // steps that ended with the attack on
    // The step that took the tap up is the first one counted. The limit of 1000 ends the loop if
    // the attack never goes off.
    while (body->getBool("Punch") && held < 1000) {
        ++held;
        step();
    }
    EXPECT_EQ(held, 30) << "0.45 s of clip at the hands' speed 1.5 is 0.3 s, 30 steps";
    // One step more, to see that the attack stays off and does not start a second strike.
    step();
    EXPECT_FALSE(body->getBool("Punch"));
}

TEST_F(RobotDriveFixture, TapsWhileBrokenAreDroppedNotKeptForLater) {
    build();
    auto& hp = h.engine.values().get<gb::game::PlayerHealthShared>();
    step();
    hp.isNoEnergy = true;
    // Two taps while the energy is out; the step below has to clear them without attacking, or the
    // recharge would set one off.
    flags().punchPresses = 2;
    step();
    EXPECT_FALSE(body->getBool("Punch"));
    hp.isNoEnergy = false;
    step();
    EXPECT_FALSE(body->getBool("Punch")) << "a recharge does not replay the taps made while empty";
}

// Stands in for the weapon switch of the gun Part and records what the drive asks of it.
class SwitchRecorder : public gb::ComponentOf<SwitchRecorder> {
public:
    // Requests in the order they came, under the operation's name and with its argument, as in
    // "CheckBullets 1".
    std::vector<std::string> calls;
    void changeWeapon() { calls.push_back("ChangeWeaponButt"); }
    void checkBullets(int v) { calls.push_back("CheckBullets " + std::to_string(v)); }
    const gb::OperationTable* operations() const override {
        // Static, so the table is built once and the returned pointer stays valid. The names must
        // match those the drive calls; the methods may be named otherwise.
        static const gb::OperationTable t =
            gb::OperationTable()
                .add<SwitchRecorder>("ChangeWeaponButt", &SwitchRecorder::changeWeapon)
                .add<SwitchRecorder>("CheckBullets", &SwitchRecorder::checkBullets);
        return &t;
    }
};

TEST_F(RobotDriveFixture, AnEmptyGunInUseHoldsTheAttackAndAsksTheSwitch) {
    h.store->setInt(gb::keys::kActiveWeapon, 9);
    SwitchRecorder* recorder = nullptr;
    // The recorder has to be registered before the drive starts, because the first request, to
    // take the fitted gun, is made then.
    setUp = [&](RobotDrive& m) {
        recorder = &m.gameObject().addComponent<SwitchRecorder>();
        h.engine.values().get<gb::game::WeaponSwitchInstance>().changeWeaponButton = recorder;
    };
    build();
    step();
    ASSERT_FALSE(recorder->calls.empty());
    EXPECT_EQ(recorder->calls.front(), "ChangeWeaponButt") << "a fitted gun is taken at start";
    EXPECT_TRUE(body->getBool("WeaponIdle"));
    auto& weapons = h.engine.values().get<gb::game::WeaponFlags>();
    // In use and empty together: the attack is refused and the switch is asked to check the
    // bullets, though the punch flag stays up.
    weapons.isWeaponActive = true;
    weapons.isNoBullets = true;
    flags().punch = true;
    step();
    EXPECT_FALSE(body->getBool("Punch"));
    EXPECT_EQ(recorder->calls.back(), "CheckBullets 1");
    weapons.isNoBullets = false;
    // Written over the table's value and far from the hands' 1.5, so the check below tells which
    // of the two speeds was used.
    move->animatorShootSpeed = 2.8f;
    step();
    EXPECT_TRUE(body->getBool("Punch"));
    EXPECT_FLOAT_EQ(body->speed(), 2.8f) << "a gun in use shoots at the gun's speed";
    // The program-wide value holds a plain pointer to a component of this scene, so it is cleared
    // before the scene goes.
    h.engine.values().get<gb::game::WeaponSwitchInstance>().changeWeaponButton = nullptr;
}

TEST_F(RobotDriveFixture, AClubKeyPutsTheClubIdleOn) {
    // Model 0 is a club, below the guns that start at 7. It gets its own idle pose, where gun 9
    // above turned on WeaponIdle.
    h.store->setInt(gb::keys::kActiveWeapon, 0);
    build();
    step();
    EXPECT_TRUE(body->getBool("DubinaIdle"));
    EXPECT_TRUE(h.engine.log().contains("Is dubina aktive!"));
}

}  // namespace
