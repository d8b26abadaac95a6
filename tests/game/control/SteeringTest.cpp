// Keyboard and joystick directions, the markers they choose, the pelvis goal's blend, the feet's grip and
// the small follow behaviours.

#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Element.h"
#include "game/control/Follow.h"
#include "game/control/PelvisSteering.h"
#include "game/flow/ProgramWideValues.h"
#include "game/robot/LegsFriction.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using gb::game::MoveDirection;
using gb::game::PelvisSteering;
using D = MoveDirection;

// Two keys forming a diagonal win over either one alone. The rows with opposite keys held fix the
// order among the rest: W before S, D before A, and the left diagonal before the right one, so all
// four keys give LeftFront.
TEST(SteeringRulesTest, KeysTakeTheFirstMatch) {
    struct Case {
        bool w, a, s, d;
        D expected;
    };
    const Case cases[] = {
        {1, 0, 0, 0, D::Front},    {0, 0, 1, 0, D::Back},      {0, 0, 0, 1, D::Right},
        {0, 1, 0, 0, D::Left},     {1, 1, 0, 0, D::LeftFront}, {1, 0, 0, 1, D::RightFront},
        {0, 1, 1, 0, D::LeftBack}, {0, 0, 1, 1, D::RightBack}, {1, 1, 0, 1, D::LeftFront},
        {1, 0, 1, 0, D::Front},    {0, 1, 0, 1, D::Right},     {1, 1, 1, 1, D::LeftFront},
        {0, 1, 1, 1, D::LeftBack}, {0, 0, 0, 0, D::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PelvisSteering::keysDirection(c.w, c.a, c.s, c.d), c.expected) << c.w << c.a << c.s << c.d;
}

// Both limits are strict: (70, 70) and (0, 80) give None. The diagonal is decided first, so (84.9,
// 84.9) is RightFront although each axis is past 80 as well. (-69, 85) is Front, because x falls
// short of 70.
TEST(SteeringRulesTest, JoystickDiagonalsNeedBothAxesPast70AndStraightMovesOnePast80) {
    struct Case {
        glm::vec2 handle;
        D expected;
    };
    const Case cases[] = {
        {{-75, 75}, D::LeftFront}, {{75, 75}, D::RightFront}, {{-75, -75}, D::LeftBack},
        {{75, -75}, D::RightBack}, {{0, 75}, D::None},        {{0, 81}, D::Front},
        {{0, 80}, D::None},        {{0, -81}, D::Back},       {{81, 0}, D::Right},
        {{-81, 0}, D::Left},       {{75, 0}, D::None},        {{70, 70}, D::None},
        {{71, 79}, D::RightFront}, {{-69, 85}, D::Front},     {{85, -69}, D::Right},
        {{0, 0}, D::None},         {{0, 120}, D::Front},      {{84.9f, 84.9f}, D::RightFront},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PelvisSteering::joystickDirection(c.handle), c.expected) << c.handle.x << "," << c.handle.y;
}

// Straight behind, a left and a right half turn are equally short, so the goal is pulled to 179
// degrees to settle the side. Positive is towards +X, and a left turn would read -179.
// facingTarget returns the inverse of the facing, hence the inverse before comparing.
TEST(SteeringRulesTest, AGoalStraightBehindTurnsRightByAlmostAHalfTurn) {
    const glm::quat goal = glm::inverse(PelvisSteering::facingTarget({0, 0, -5}, {0, 0, 1}));
    const glm::vec3 f = goal * gb::math::kForward;
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 179.0f, 0.01f);
    const glm::quat side = glm::inverse(PelvisSteering::facingTarget({5, 0, 0}, {0, 0, 1}));
    EXPECT_NEAR(gb::math::angleBetween(side * gb::math::kForward, {1, 0, 0}), 0.0f, 0.01f)
        << "any other goal is taken as it is";
}

// The steering on a pelvis with a joint that nothing simulates: its target is all there is to see.
struct SteeringRig {
    gb::test::GameHarness h;
    // These pointers are null until build() has run. The steering and the handle belong to the
    // scene, the joint to ownJoint below.
    PelvisSteering* steering = nullptr;
    gb::ui::Element* handle = nullptr;
    gb::ConfigurableJoint* joint = nullptr;

    // Call this once, before anything else in the rig. `rotateVelocity` goes straight into the
    // steering's turnRate, the share of the way to the goal taken per physics step.
    void build(float rotateVelocity) {
        h.engine.registerScene(0, "steer", [this, rotateVelocity](gb::Scene& s) {
            auto& pelvis = s.createObject("Pelvis");
            steering = &pelvis.addComponent<PelvisSteering>();
            joint = new gb::ConfigurableJoint();
            steering->pelvisObject = &pelvis;
            steering->turnRate = rotateVelocity;
            // Straight markers stand 6 from the middle and diagonal ones at 4 on both axes, so
            // their headings are exact multiples of 45 degrees.
            auto marker = [&](const char* name, glm::vec3 at) {
                auto& m = s.createObject(name);
                m.transform().setPosition(at);
                return &m;
            };
            steering->frontTarget = marker("F", {0, 0, 6});
            steering->backTarget = marker("B", {0, 0, -6});
            steering->rightTarget = marker("R", {6, 0, 0});
            steering->leftTarget = marker("L", {-6, 0, 0});
            steering->leftFrontTarget = marker("LF", {-4, 0, 4});
            steering->rightFrontTarget = marker("RF", {4, 0, 4});
            steering->leftBackTarget = marker("LB", {-4, 0, -4});
            steering->rightBackTarget = marker("RB", {4, 0, -4});
            // The steering starts on the front marker, heading 0, so a test that expects another
            // marker shows that input chose it.
            steering->target = steering->frontTarget;
            handle = &s.createObject("Handle").addComponent<gb::ui::Element>();
            steering->joystickHandle = handle;
        });
        h.engine.loadScene(0);
        // loadScene runs the builder above, so `joint` is set only by now. No game object holds
        // it, which leaves the rig to delete it.
        ownJoint.reset(joint);
        steering->joint = joint;
    }
    std::unique_ptr<gb::ConfigurableJoint> ownJoint;
    // A reference to the engine's shared values, so a test reads what the steering wrote in the
    // latest frame.
    gb::game::DriveFlags& flags() { return h.engine.values().get<gb::game::DriveFlags>(); }
    // The joint stores the inverse of the facing, so it is inverted back first. The result is in
    // degrees, 0 for +Z and positive towards +X.
    float targetHeading() const {
        const glm::vec3 f = glm::inverse(joint->targetRotation()) * gb::math::kForward;
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST(SteeringTest, ReleasingTheJoystickClearsTheFlagButKeepsTheMarker) {
    SteeringRig r;
    r.build(10);
    auto& h = r.h;
    auto& handle = r.handle;
    auto& steering = r.steering;
    // The handle is moved directly, without a touch: 90 on x is past the 80 limit and means Right.
    handle->position = {90, 0};
    h.frame();
    EXPECT_TRUE(r.flags().isJoystickPressMove);
    EXPECT_EQ(steering->target, steering->rightTarget);
    handle->position = {0, 0};
    h.frame();
    EXPECT_FALSE(r.flags().isJoystickPressMove);
    EXPECT_EQ(steering->target, steering->rightTarget) << "the robot keeps its facing";
    // The second frame's physics step turned the goal to the marker picked in the first, before
    // its update saw the handle back in the middle.
    EXPECT_NEAR(r.targetHeading(), 90, 0.01f);
}

TEST(SteeringTest, KeysWAndDChooseRightFront) {
    SteeringRig r;
    r.build(10);
    auto& h = r.h;
    auto& steering = r.steering;
    // Both keys go down before the frame, so one update sees them together and no single direction
    // is chosen on the way.
    h.input.keyEvent(gb::Key::W, true);
    h.input.keyEvent(gb::Key::D, true);
    h.frame();
    EXPECT_TRUE(r.flags().isButtonPressMove);
    EXPECT_FALSE(r.flags().isJoystickPressMove) << "the handle did not move";
    EXPECT_EQ(steering->target, steering->rightFrontTarget);
    h.input.keyEvent(gb::Key::W, false);
    h.input.keyEvent(gb::Key::D, false);
    h.frame();
    EXPECT_FALSE(r.flags().isButtonPressMove);
}

TEST(SteeringTest, ABlendOfTenTurnsTheGoalAtOnceAndATenthMovesATenthOfTheWayPerStep) {
    // A frame's physics steps come before its update, so the marker picked in one frame steers from the next.
    SteeringRig fast;
    fast.build(10);
    fast.handle->position = {90, 0};
    fast.h.frame(0.01f);
    fast.h.frame(0.01f);
    // A blend above 1 lands on the goal and does not overshoot it.
    EXPECT_NEAR(fast.targetHeading(), 90, 0.01f);

    SteeringRig slow;
    slow.build(0.1f);
    slow.handle->position = {90, 0};
    slow.h.frame(0.01f);
    slow.h.frame(0.01f);
    const float first = slow.targetHeading();
    // Blending a tenth of the way from 0 to 90 degrees and normalising gives about 8.3 degrees,
    // where an even turn would give 9. The range covers both.
    EXPECT_GT(first, 7.5f) << "about a tenth of the way (a normalised blend of rotations)";
    EXPECT_LT(first, 9.5f);
    slow.h.frame(0.01f);
    // From 8.3 degrees, 81.7 are left and a tenth of that is 8.2. The normalised blend gives about
    // 7.7, within the tolerance of 1.
    EXPECT_NEAR(slow.targetHeading() - first, (90 - first) * 0.1f, 1.0f) << "then a tenth of what is left";
}

// Operations are called by name, and the call returns whether it was accepted. The strings must
// match exactly, including the spellings "OllFriction" and "DragOf". No frame runs here, so each
// one has to take effect at once.
TEST(LegsFrictionTest, GripAndSlideGoToTheRightFeetAndDragToThePelvis) {
    gb::test::GameHarness h;
    gb::game::LegsFriction* feet = nullptr;
    gb::Body *left = nullptr, *right = nullptr, *pelvis = nullptr;
    h.engine.registerScene(0, "feet", [&](gb::Scene& s) {
        auto body = [&](const char* name) {
            auto& rb = s.createObject(name).addComponent<gb::Body>();
            rb.colliders.push_back(gb::ColliderSettings::box({0.1f, 0.1f, 0.1f}));
            rb.useGravity = false;
            return &rb;
        };
        left = body("FootL");
        right = body("FootR");
        pelvis = body("Pelvis");
        feet = &s.createObject("Robot").addComponent<gb::game::LegsFriction>();
        feet->leftFoot = {left};
        feet->rightFoot = {right};
        // Grip and slide differ in friction, 1.2 against 0, so the value on a foot tells which
        // material it was given.
        feet->gripMaterial = {1.2f, 0};
        feet->slideMaterial = {0, 0};
        feet->pelvisBody = pelvis;
        feet->maxDragValue = 12;
    });
    h.engine.loadScene(0);
    // Each one-foot operation sets both feet: the named one grips and the other slides, whatever
    // they had before.
    ASSERT_TRUE(feet->callOperation("RightFriction"));
    EXPECT_FLOAT_EQ(right->material.friction, 1.2f);
    EXPECT_FLOAT_EQ(left->material.friction, 0.0f);
    ASSERT_TRUE(feet->callOperation("LeftFriction"));
    EXPECT_FLOAT_EQ(right->material.friction, 0.0f);
    EXPECT_FLOAT_EQ(left->material.friction, 1.2f);
    ASSERT_TRUE(feet->callOperation("OllFriction"));
    EXPECT_FLOAT_EQ(right->material.friction, 1.2f);
    EXPECT_FLOAT_EQ(left->material.friction, 1.2f);
    ASSERT_TRUE(feet->callOperation("DragOn"));
    EXPECT_FLOAT_EQ(pelvis->drag, 12.0f);
    ASSERT_TRUE(feet->callOperation("DragOf"));
    // DragOf leaves a drag of 5, not zero. The test sets no such value itself, so it pins what the
    // pelvis has when released.
    EXPECT_FLOAT_EQ(pelvis->drag, 5.0f);
    // Only the acceptance of the name is checked here, not any sound.
    EXPECT_TRUE(feet->callOperation("PlayWalkClip"));
}

TEST(FollowTest, CopiesTheLocalPositionAndOnlyTheHeading) {
    gb::test::GameHarness h;
    gb::GameObject *follower = nullptr, *camera = nullptr, *pelvis = nullptr;
    h.engine.registerScene(0, "follow", [&](gb::Scene& s) {
        auto& robot = s.createObject("Robot");
        // The parent stands off the origin so that local and world positions differ: the pelvis is
        // at (1, 1.1, 2) locally but at (11, 1.1, 2) in the world, and copying the wrong one would
        // show.
        robot.transform().setPosition({10, 0, 0});
        pelvis = &s.createObject("Pelvis", &robot);
        pelvis->transform().setLocalPosition({1, 1.1f, 2});
        camera = &s.createObject("Camera");
        // The camera is pitched by 35 degrees as well as turned by 120, so a follower copying the
        // whole rotation would fail the tilt check.
        camera->transform().setRotation(gb::math::euler(35, 120, 0));
        // The follower has the same parent as the pelvis, so equal local positions put both at the
        // same place in the world.
        follower = &s.createObject("Markers", &robot);
        auto& f = follower->addComponent<gb::game::Follow>();
        f.positionTarget = pelvis;
        f.rotationTarget = camera;
    });
    h.engine.loadScene(0);
    h.frame();
    // Exact comparison works because the position is copied, not computed.
    EXPECT_EQ(follower->transform().localPosition(), glm::vec3(1, 1.1f, 2));
    const glm::vec3 up = follower->transform().rotation() * gb::math::kUp;
    EXPECT_NEAR(gb::math::angleBetween(up, gb::math::kUp), 0, 0.01f) << "no tilt";
    const glm::vec3 f = follower->transform().rotation() * gb::math::kForward;
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 120, 0.01f);
}

}  // namespace
