#include "engine/physics/PhysicsWorld.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace gb {
namespace {

constexpr float kStep = 0.01f;
constexpr float kG = 9.81f;
constexpr float kPi = 3.14159265f;

// A rod of 2 kg and 0.6 m along +X, hanging by its left end from a world pivot at (0, 2, 0).
struct Rod {
    static constexpr float kMass = 2.0f;
    static constexpr float kLength = 0.6f;
    BodyId body;
    JointId joint;
};

Rod makeRod(PhysicsWorld& world, AngularDrive drive, AngularLimits limits = {}, glm::vec3 axis = {1, 0, 0},
            float angularDrag = 0) {
    BodySettings s;
    const glm::vec3 half = glm::vec3(0.03f) + glm::abs(axis) * (Rod::kLength / 2 - 0.03f);
    s.colliders.push_back(ColliderSettings::box(half));
    s.mass = Rod::kMass;
    s.angularDrag = angularDrag;
    s.position = glm::vec3(0, 2, 0) + axis * (Rod::kLength / 2);
    Rod rod;
    rod.body = world.createBody(s);
    JointSettings j;
    j.body = rod.body;
    j.anchor = -axis * (Rod::kLength / 2);
    j.drive = drive;
    j.limits = limits;
    rod.joint = world.createJoint(j);
    return rod;
}

// How far the rod's free end has dropped below the horizontal, radians.
float sag(const PhysicsWorld& world, const Rod& rod, glm::vec3 axis = {1, 0, 0}) {
    const glm::vec3 dir = world.rotation(rod.body) * axis;
    const float horizontal = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    return std::atan2(-dir.y, horizontal);
}

// Equilibrium of k·θ = m·g·(L/2)·cos θ, by Newton's method.
double predictedSag(double k) {
    const double load = Rod::kMass * kG * Rod::kLength / 2;
    if (k <= 0) return kPi / 2;
    double t = 0;
    for (int i = 0; i < 50; ++i) t -= (k * t - load * std::cos(t)) / (k + load * std::sin(t));
    return t;
}

float anchorGap(const PhysicsWorld& world, const Rod& rod) {
    const glm::vec3 pivot = world.position(rod.body) + world.rotation(rod.body) * world.anchor(rod.joint);
    return glm::length(pivot - glm::vec3(0, 2, 0));
}

struct SettleCase {
    float spring;
    float damper;
    int iterations;
    double relativeTolerance;
    double absoluteTolerance;  // rad
};

void PrintTo(const SettleCase& c, std::ostream* os) {
    *os << "k " << c.spring << " c " << c.damper << " iterations " << c.iterations;
}

class DrivenLimbSettles : public ::testing::TestWithParam<SettleCase> {};

TEST_P(DrivenLimbSettles, AtTheAngleSpringAndGravityPredict) {
    const SettleCase c = GetParam();
    PhysicsWorld world;
    const Rod rod = makeRod(world, AngularDrive{c.spring, c.damper});
    world.setSolverIterations(rod.joint, c.iterations);
    float worstGap = 0;
    for (int i = 0; i < 1000; ++i) {
        world.step(kStep);
        worstGap = std::max(worstGap, anchorGap(world, rod));
        ASSERT_TRUE(std::isfinite(world.position(rod.body).y)) << "blew up at step " << i;
    }
    const double expected = predictedSag(c.spring);
    EXPECT_NEAR(sag(world, rod), expected, expected * c.relativeTolerance + c.absoluteTolerance);
    EXPECT_LT(glm::length(world.angularVelocity(rod.body)), 1e-3f);
    EXPECT_LT(worstGap, 2e-3f);
}

// Stiff drives settle exactly where the spring predicts once the solver converges (50 iterations); at the
// project's 10 iterations the solver's residual against the ball joint leaves them within 0.001 rad.
INSTANTIATE_TEST_SUITE_P(
    Springs, DrivenLimbSettles,
    ::testing::Values(SettleCase{0, 1, 10, 0.01, 0}, SettleCase{100, 10, 10, 0.01, 0},
                      SettleCase{20000, 400, 50, 0.01, 2e-7}, SettleCase{50000, 1000, 50, 0.01, 2e-7},
                      SettleCase{5000000, 100000, 50, 0.01, 2e-7}, SettleCase{5000000, 0, 50, 0.01, 2e-7},
                      SettleCase{20000, 400, 10, 0, 1e-3}, SettleCase{5000000, 100000, 10, 0, 1e-3}),
    test::PrintedName());

TEST(JointDrive, NegativeSpringCountsAsZero) {
    PhysicsWorld world;
    const Rod rod = makeRod(world, AngularDrive{20000, 400});
    world.setSpring(rod.joint, -500);
    EXPECT_EQ(world.drive(rod.joint).spring, 0.0f);
    world.setDamper(rod.joint, 1);
    for (int i = 0; i < 1000; ++i) world.step(kStep);
    EXPECT_NEAR(sag(world, rod), kPi / 2, 0.01f);
}

TEST(JointDrive, MaxForceLetsTheLimbSagUntilGravityMatchesIt) {
    PhysicsWorld world;
    AngularDrive drive{20000, 400};
    drive.maxForce = 3.0f;
    // A saturated drive no longer damps, so the rod swings about its balance until drag stills it.
    const Rod rod = makeRod(world, drive, {}, {1, 0, 0}, 3.0f);
    for (int i = 0; i < 2000; ++i) world.step(kStep);
    const float load = Rod::kMass * kG * Rod::kLength / 2;
    EXPECT_NEAR(sag(world, rod), std::acos(3.0f / load), glm::radians(1.0f));
}

TEST(JointDrive, TargetRotationIsTheInverseOfTheGoalInTheConnectedFrame) {
    // goal (relative to the connected body) = rest · inverse(target)
    struct Case {
        glm::quat parent;
        glm::quat childStart;
        glm::quat target;
    };
    const glm::quat yaw30 = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    const glm::quat roll40 = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
    const glm::quat pitch50 = glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0));
    const Case cases[] = {
        {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0), pitch50},
        {yaw30, yaw30, pitch50},
        {yaw30, roll40, pitch50 * yaw30},
        {roll40 * yaw30, pitch50, glm::inverse(roll40)},
    };
    for (const Case& c : cases) {
        PhysicsWorld world({glm::vec3(0), 10});
        BodySettings p;
        p.colliders.push_back(ColliderSettings::box({0.3f, 0.3f, 0.3f}));
        p.mass = 0;
        p.rotation = c.parent;
        const BodyId parent = world.createBody(p);
        BodySettings b;
        b.colliders.push_back(ColliderSettings::box({0.1f, 0.2f, 0.3f}));
        b.position = {0, 1, 0};
        b.rotation = c.childStart;
        const BodyId child = world.createBody(b);
        JointSettings j;
        j.body = child;
        j.connected = parent;
        j.drive = AngularDrive{20000, 500};
        j.targetRotation = c.target;
        world.createJoint(j);
        for (int i = 0; i < 300; ++i) world.step(kStep);
        const glm::quat rest = glm::inverse(c.parent) * c.childStart;
        const glm::quat expected = c.parent * rest * glm::inverse(c.target);
        const float dot = std::fabs(glm::dot(world.rotation(child), glm::normalize(expected)));
        EXPECT_GT(dot, std::cos(glm::radians(0.5f) / 2));
    }
}

// The body follows a goal turning at a steady rate about Y; reports its lag behind the goal, radians.
float followLag(bool feedForward) {
    PhysicsWorld world({glm::vec3(0), 10});
    BodySettings b;
    b.colliders.push_back(ColliderSettings::box({0.3f, 0.1f, 0.1f}));
    b.angularDrag = 0;
    const BodyId body = world.createBody(b);
    JointSettings j;
    j.body = body;
    j.drive = AngularDrive{1000, 100};
    const JointId joint = world.createJoint(j);
    const float rate = 2.0f;  // rad/s
    if (feedForward) world.setTargetAngularVelocity(joint, {0, rate, 0});
    float goal = 0;  // the goal at the start of each step, as an animation sampled then gives it
    for (int i = 0; i < 300; ++i) {
        world.setTargetRotation(joint, glm::inverse(glm::angleAxis(goal, glm::vec3(0, 1, 0))));
        world.step(kStep);
        goal += rate * kStep;
    }
    const glm::vec3 dir = world.rotation(body) * glm::vec3(1, 0, 0);
    const float angle = std::atan2(-dir.z, dir.x);  // +Y turns +X toward −Z
    return std::remainder(goal - angle, 2 * kPi);
}

TEST(JointDrive, FeedForwardRemovesTheSpringsLag) {
    // A step-wise spring-damper following a ramp lags by ω·(c/k + h); fed the goal's velocity it does not.
    EXPECT_NEAR(followLag(false), 2.0f * (100.0f / 1000.0f + kStep), 0.002f);
    EXPECT_NEAR(followLag(true), 0.0f, 0.002f);
}

float peakSpeedOfAJump(float cap) {
    PhysicsWorld world({glm::vec3(0), 10});
    BodySettings b;
    b.colliders.push_back(ColliderSettings::box({0.3f, 0.1f, 0.1f}));
    b.angularDrag = 0;
    const BodyId body = world.createBody(b);
    JointSettings j;
    j.body = body;
    j.drive = AngularDrive{5000000, 1000};
    j.drive.maxCorrectionSpeed = cap;
    j.targetRotation = glm::inverse(glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 0, 1)));
    world.createJoint(j);
    float peak = 0;
    for (int i = 0; i < 100; ++i) {
        world.step(kStep);
        peak = std::max(peak, glm::length(world.angularVelocity(body)));
    }
    return peak;
}

TEST(JointDrive, CorrectionSpeedIsCapped) {
    EXPECT_NEAR(peakSpeedOfAJump(30), 30.0f, 0.5f);
    EXPECT_NEAR(peakSpeedOfAJump(10), 10.0f, 0.2f);
    EXPECT_GT(peakSpeedOfAJump(100), 60.0f);
}

struct LimitCase {
    glm::vec3 axis;  // along which the rod points from its pivot
    AngularLimits limits;
    float expectedSagDeg;
};

TEST(JointLimits, HoldTheRotationAwayFromRestWithinTheLimit) {
    const LimitCase cases[] = {
        // Pointing +X, the rod falls by a negative turn about Z.
        {{1, 0, 0}, AngularLimits{true, -180, 180, 180, 30}, 30},
        // Pointing +Z, it falls by a positive turn about X: the high limit holds it.
        {{0, 0, 1}, AngularLimits{true, -60, 20, 180, 180}, 20},
        // Pointing −Z, it falls by a negative turn about X: the low limit holds it.
        {{0, 0, -1}, AngularLimits{true, -60, 20, 180, 180}, 60},
    };
    for (const LimitCase& c : cases) {
        PhysicsWorld world;
        const Rod rod = makeRod(world, AngularDrive{0, 0.5f}, c.limits, c.axis);
        for (int i = 0; i < 600; ++i) world.step(kStep);
        EXPECT_NEAR(glm::degrees(sag(world, rod, c.axis)), c.expectedSagDeg, 1.5f)
            << "rod along " << c.axis.x << "," << c.axis.y << "," << c.axis.z;
    }
}

TEST(Joint, DisabledJointLetsGoAndHoldsAgainWhenEnabled) {
    PhysicsWorld world;
    const Rod rod = makeRod(world, AngularDrive{20000, 400});
    world.setJointEnabled(rod.joint, false);
    for (int i = 0; i < 20; ++i) world.step(kStep);
    const float fallen = 2 - world.position(rod.body).y;
    EXPECT_NEAR(fallen, 0.5f * kG * 0.2f * 0.2f, 0.02f);
    world.setLinearVelocity(rod.body, glm::vec3(0));
    world.setPose(rod.body, {0.3f, 2, 0}, glm::quat(1, 0, 0, 0));
    world.setJointEnabled(rod.joint, true);
    for (int i = 0; i < 100; ++i) world.step(kStep);
    EXPECT_LT(anchorGap(world, rod), 1e-3f);
}

TEST(Joint, StaleIdsAreIgnored) {
    PhysicsWorld world;
    const Rod rod = makeRod(world, AngularDrive{100, 10});
    ASSERT_TRUE(world.destroyJoint(rod.joint));
    EXPECT_FALSE(world.isValid(rod.joint));
    EXPECT_FALSE(world.destroyJoint(rod.joint));
    world.setSpring(rod.joint, 50);
    world.setTargetRotation(rod.joint, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    EXPECT_EQ(world.targetRotation(rod.joint), glm::quat(1, 0, 0, 0));
    // A new joint reuses the slot under a new generation; the old id still reaches nothing.
    const Rod other = makeRod(world, AngularDrive{100, 10});
    EXPECT_EQ(other.joint.index, rod.joint.index);
    world.setSpring(rod.joint, 7);
    EXPECT_EQ(world.drive(other.joint).spring, 100.0f);
    // Destroying a body takes its joints with it.
    world.destroyBody(other.body);
    EXPECT_FALSE(world.isValid(other.joint));
}

// --- breaking ---

struct BreakCase {
    glm::vec3 direction;
    float loadFactor;    // load on the joint / break force
    bool connectedBody;  // to a free body of equal mass (load = half the push) instead of the world
    float step;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << "dir " << c.direction.x << "," << c.direction.y << "," << c.direction.z << " load x"
        << c.loadFactor << (c.connectedBody ? " body" : " world") << " h " << c.step;
}

class JointBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(JointBreak, BreaksAboveItsBreakForceAndHoldsBelowIt) {
    const BreakCase c = GetParam();
    constexpr float kBreak = 100;
    PhysicsWorld world({glm::vec3(0), 10});
    BodySettings s;
    s.colliders.push_back(ColliderSettings::box({0.1f, 0.1f, 0.1f}));
    s.mass = 1;
    s.angularDrag = 0;
    const BodyId body = world.createBody(s);
    JointSettings j;
    j.body = body;
    j.drive = AngularDrive{20000, 400};
    j.breakForce = kBreak;
    BodyId partner;
    if (c.connectedBody) {
        // Sharing the pivot at both centres of mass, the pair accelerates without turning.
        partner = world.createBody(s);
        j.connected = partner;
    }
    const JointId joint = world.createJoint(j);
    const glm::vec3 dir = glm::normalize(c.direction);
    // Pushing one of two equal bodies loads the joint between them with half the push.
    const float push = kBreak * c.loadFactor * (c.connectedBody ? 2.0f : 1.0f);

    int breakEvents = 0;
    const int steps = int(std::lround(1.0f / c.step));
    for (int i = 0; i < steps; ++i) {
        world.addForce(body, dir * push);
        world.step(c.step);
        breakEvents += int(world.brokenJoints().size());
        if (!world.isBroken(joint)) {
            EXPECT_NEAR(world.jointForce(joint), kBreak * c.loadFactor, 0.5f);
        }
    }
    const bool shouldBreak = c.loadFactor > 1;
    EXPECT_EQ(world.isBroken(joint), shouldBreak);
    EXPECT_EQ(breakEvents, shouldBreak ? 1 : 0);
    EXPECT_EQ(world.jointEnabled(joint), !shouldBreak);
    if (shouldBreak) {
        // Free: the body runs away along the push, and the drive no longer turns it.
        world.setTargetRotation(joint, glm::angleAxis(1.5f, glm::vec3(0, 1, 0)));
        for (int i = 0; i < 10; ++i) world.step(c.step);
        EXPECT_GT(glm::dot(world.linearVelocity(body), dir), 0.5f * push);
        EXPECT_LT(glm::length(world.angularVelocity(body)), 1e-4f);
    } else {
        EXPECT_LT(glm::length(world.linearVelocity(body) - world.linearVelocity(partner)), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, JointBreak,
    ::testing::Values(BreakCase{{1, 0, 0}, 0.9f, false, 0.01f}, BreakCase{{1, 0, 0}, 1.1f, false, 0.01f},
                      BreakCase{{0, -1, 0}, 0.9f, false, 0.01f}, BreakCase{{0, -1, 0}, 1.1f, false, 0.01f},
                      BreakCase{{1, 1, 1}, 0.95f, false, 0.01f}, BreakCase{{1, 1, 1}, 1.05f, false, 0.01f},
                      BreakCase{{0, 0.6f, -0.8f}, 0.9f, false, 0.005f},
                      BreakCase{{0, 0.6f, -0.8f}, 1.1f, false, 0.005f},
                      BreakCase{{-1, 2, 0.5f}, 0.9f, true, 0.01f},
                      BreakCase{{-1, 2, 0.5f}, 1.1f, true, 0.01f}, BreakCase{{0, 0, 1}, 0.9f, true, 0.02f},
                      BreakCase{{0, 0, 1}, 1.1f, true, 0.02f}),
    test::PrintedName());

TEST(JointBreak, ABrokenLimbCollidesWithWhatItHungFrom) {
    PhysicsWorld world;
    BodySettings s;
    s.colliders.push_back(ColliderSettings::box({0.2f, 0.2f, 0.2f}));
    s.mass = 0;
    s.position = {0, 1, 0};
    const BodyId shelf = world.createBody(s);
    s.mass = 1;
    s.position = {0, 1.45f, 0};  // 0.05 above the shelf, hung by a pivot between them
    const BodyId box = world.createBody(s);
    JointSettings j;
    j.body = box;
    j.connected = shelf;
    j.anchor = {0, -0.225f, 0};
    j.breakForce = 50;
    const JointId joint = world.createJoint(j);
    for (int i = 0; i < 10; ++i) world.step(kStep);
    ASSERT_FALSE(world.isBroken(joint));
    world.addForce(box, {0, -100, 0}, ForceMode::Impulse);  // hammered down onto the shelf
    world.step(kStep);
    ASSERT_TRUE(world.isBroken(joint));
    bool landed = false;
    for (int i = 0; i < 50; ++i) {
        world.step(kStep);
        for (const auto& e : world.events()) landed |= e.kind == ContactEvent::Kind::CollisionEnter;
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(world.position(box).y, 1.38f);  // resting on the shelf, not inside it
}

}  // namespace
}  // namespace gb
