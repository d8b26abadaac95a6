#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/Knockdown.h"
#include "game/combat/PlayerHealth.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using gb::GameObject;
using gb::TriggerContact;
using gb::game::Knockdown;
using gb::game::PlayerHealthShared;

/// The real arena 1 (level 1) a moment after it loaded, with a "Hurt" volume the test sends into the
/// player's knockdown sensor.
struct KnockdownArena {
    gb::test::GameHarness h;
    gb::Scene* scene = nullptr;
    gb::game::RobotBody* robot = nullptr;
    Knockdown* knockdown = nullptr;
    GameObject* hurt = nullptr;

    KnockdownArena() {
        h.registerScenes(gb::test::testContent());
        h.store->setInt(gb::keys::kArenaLevelNumber, 1);
        h.engine.loadScene(gb::game::scene::arena(1));
        h.seconds(0.5);
        scene = h.engine.currentScene();
        robot = scene->find("PlayerRobot")->getComponent<gb::game::RobotBody>();
        knockdown = robot->pelvis()->gameObject().getComponent<Knockdown>();
        hurt = &scene->createObject("SweepHurt");
        hurt->setTag("Hurt");
    }
    void hit() { knockdown->onTriggerEnter(TriggerContact{hurt, hurt->tag()}); }
    float pelvisHeight() const { return robot->pelvis()->position().y; }
    float limbSpring() const { return robot->joint("shinL")->spring(); }
};

// A "Hurt" volume knocks the robot down: every joint softens to 100 and the robot sinks while the battery's
// updates, which write the springs every step, leave them alone; 3 s later the joints snap stiff and the
// robot stands up again, and then the battery drives them as before.
TEST(Knockdown, TheRobotCollapsesThenStandsUpAfterThreeSecondsAndTheBatteryDoesNotUndoIt) {
    KnockdownArena a;
    ASSERT_NE(a.knockdown, nullptr) << "the player's pelvis carries the knockdown sensor";
    const float standing = a.pelvisHeight();
    const float charged = a.limbSpring();
    ASSERT_GT(charged, 1000.0f);

    a.hit();
    EXPECT_TRUE(a.knockdown->isDown());
    float lowest = standing;
    for (int step = 0; step < 290; ++step) {
        a.h.frame(0.01f);
        EXPECT_EQ(a.limbSpring(), 100.0f) << "the battery wrote the springs back at step " << step;
        EXPECT_EQ(a.robot->pelvisJoint()->spring(), 100.0f) << "step " << step;
        lowest = std::min(lowest, a.pelvisHeight());
    }
    EXPECT_LT(lowest, standing - 0.35f) << "the robot sinks to the floor";

    a.h.seconds(0.2);
    EXPECT_EQ(a.limbSpring(), 5000000.0f) << "3 s after the blow the joints snap stiff";
    a.h.seconds(1.5);
    EXPECT_FALSE(a.knockdown->isDown());
    EXPECT_NEAR(a.pelvisHeight(), standing, 0.15f) << "standing again";
    EXPECT_LT(a.limbSpring(), 60000.0f) << "the battery drives the springs again";
    EXPECT_GT(a.limbSpring(), 1000.0f);
}

// One knockdown at a time: a second blow while the robot is down neither restarts nor stacks it, so the
// robot gets up 3 s after the first.
TEST(Knockdown, ASecondBlowWhileDownDoesNotRestartIt) {
    KnockdownArena a;
    a.hit();
    a.h.seconds(2.0);
    a.hit();
    a.h.seconds(1.2);
    EXPECT_EQ(a.limbSpring(), 5000000.0f) << "up at 3 s after the first blow";
    a.h.seconds(1.0);
    EXPECT_FALSE(a.knockdown->isDown());
    a.hit();
    EXPECT_TRUE(a.knockdown->isDown()) << "once up, it can be knocked down again";
}

// A broken robot stays down, whether it broke before the blow (nothing happens) or on the floor (it does
// not stand up); a joint that broke off is left alone.
TEST(Knockdown, ABrokenRobotIsNotKnockedDownNorStoodUp) {
    KnockdownArena a;
    auto& shared = a.h.engine.values().get<PlayerHealthShared>();
    shared.isBroken = true;
    const float spring = a.limbSpring();
    a.hit();
    EXPECT_FALSE(a.knockdown->isDown());
    EXPECT_EQ(a.limbSpring(), spring);

    shared.isBroken = false;
    a.hit();
    ASSERT_TRUE(a.knockdown->isDown());
    a.robot->gameObject().getComponent<gb::game::PlayerHealth>()->defeat();
    a.h.seconds(3.5);
    EXPECT_EQ(a.limbSpring(), 0.0f) << "the defeat's limp joints stay limp";
    EXPECT_FALSE(a.knockdown->isDown());
}

TEST(Knockdown, AJointThatBrokeOffIsLeftAlone) {
    KnockdownArena a;
    gb::ConfigurableJoint* head = a.robot->joint("head");
    head->setBreakForce(0.001f);
    a.h.seconds(0.1);
    ASSERT_TRUE(head->isBroken());
    const float headSpring = head->spring();
    a.hit();
    ASSERT_TRUE(a.knockdown->isDown());
    EXPECT_EQ(head->spring(), headSpring);
    EXPECT_EQ(a.limbSpring(), 100.0f);
}

// The enemy robots are built from one template; each copy has its own sensor softening its own joints, and
// a destroyed one is never knocked down.
TEST(Knockdown, EveryEnemyCopyHasItsOwnSensor) {
    KnockdownArena a;
    gb::game::EnemyHealth* enemy = nullptr;
    for (GameObject* o : a.scene->objects())
        if (o->name() == "Enemy" && o->activeInHierarchy()) enemy = o->getComponent<gb::game::EnemyHealth>();
    ASSERT_NE(enemy, nullptr);
    auto* body = enemy->gameObject().getComponent<gb::game::RobotBody>();
    auto* sensor = body->pelvis()->gameObject().getComponent<Knockdown>();
    ASSERT_NE(sensor, nullptr);
    for (gb::ConfigurableJoint* joint : sensor->joints)
        EXPECT_TRUE(joint->gameObject().isDescendantOf(enemy->gameObject()));
    const float enemySpring = body->joint("shinL")->spring();
    sensor->onTriggerEnter(TriggerContact{a.hurt, a.hurt->tag()});
    EXPECT_TRUE(sensor->isDown());
    EXPECT_EQ(body->joint("shinL")->spring(), 100.0f);
    EXPECT_GT(a.limbSpring(), 1000.0f) << "the player's robot stands";

    a.h.seconds(4);
    EXPECT_FALSE(sensor->isDown());
    EXPECT_EQ(body->joint("shinL")->spring(), enemySpring)
        << "up again, an enemy gets back the springs it had, not the stand-up spring for good";
    enemy->hp = 0;
    enemy->isDestroyed = true;
    sensor->onTriggerEnter(TriggerContact{a.hurt, a.hurt->tag()});
    EXPECT_FALSE(sensor->isDown());
}

// A blow in a crowd can drive a robot's head through the floor; the floor then holds it from below, the robot
// lies folded at half a metre, crawls after the player below every fist and the fight never ends. Held there
// for 3 s without a blow, it is lifted clear of the floor and stood up as after a knockdown.
TEST(Knockdown, AnEnemyHeldLowByAPieceSunkInTheFloorGetsUp) {
    KnockdownArena a;
    gb::game::RobotBody* body = nullptr;
    for (GameObject* o : a.scene->objects())
        if (o->name() == "Enemy" && o->activeInHierarchy()) body = o->getComponent<gb::game::RobotBody>();
    ASSERT_NE(body, nullptr);
    auto* sensor = body->pelvis()->gameObject().getComponent<Knockdown>();
    ASSERT_NE(sensor, nullptr);
    a.h.seconds(1.0);
    const glm::vec3 standing = body->pelvis()->position();
    // A blow drove the head through the floor, as found in a fight: the floor then holds it from below, which
    // the test stands in for by keeping it there until the robot gets up.
    gb::Body* head = body->joint("head")->gameObject().getComponent<gb::Body>();
    ASSERT_NE(head, nullptr);
    const glm::vec3 sunk{standing.x, -0.75f, standing.z};
    bool freed = false;
    const auto holdUnderFloor = [&] {
        freed = freed || sensor->isDown();
        if (freed) return;
        head->setPosition(sunk);
        head->setVelocity({0, 0, 0});
    };
    head->setPosition(sunk);
    float lowest = standing.y;
    for (int step = 0; step < 100; ++step) {
        a.h.frame(0.01f);
        holdUnderFloor();
        lowest = std::min(lowest, body->pelvis()->position().y);
    }
    ASSERT_LT(lowest, 0.6f) << "the sunk head pulls the robot down";
    EXPECT_FALSE(sensor->isDown()) << "no blow knocked it down";
    for (int step = 0; step < 400; ++step) {
        a.h.frame(0.01f);
        holdUnderFloor();
    }
    EXPECT_GT(head->position().y, 0.0f) << "the head is back above the floor";
    EXPECT_GT(body->pelvis()->position().y, standing.y - 0.2f) << "standing again";
    EXPECT_FALSE(sensor->isDown());
    EXPECT_GT(body->joint("shinL")->spring(), 1000.0f);
    EXPECT_LT(body->joint("shinL")->spring(), 1000000.0f) << "its own springs are back, not the stand-up one";
}

}  // namespace
