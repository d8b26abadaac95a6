#include "engine/physics/PhysicsWorld.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace gb {
namespace {

constexpr float kStep = 0.01f;

float angleBetween(glm::quat a, glm::quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d);
}

// --- a drive against the world, on a body whose inertia differs along each of its axes ---

struct TurnCase {
    glm::vec3 startAxis;
    float startDegrees;
    glm::vec3 goalAxis;
    float goalDegrees;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << "from " << c.startDegrees << " about " << c.startAxis.x << " " << c.startAxis.y << " "
        << c.startAxis.z << " to " << c.goalDegrees << " about " << c.goalAxis.x << " " << c.goalAxis.y << " "
        << c.goalAxis.z;
}

// The body's rotation at each step of a second of being turned toward the goal by a stiff drive whose rows
// get `passes` solver passes a step.
std::vector<glm::quat> turnWithPasses(const TurnCase& c, int passes) {
    PhysicsWorld world(WorldSettings{glm::vec3(0), 1});
    BodySettings b;
    b.colliders.push_back(ColliderSettings::box({0.3f, 0.08f, 0.18f}));
    b.mass = 40.0f;
    b.rotation = glm::angleAxis(glm::radians(c.startDegrees), glm::normalize(c.startAxis));
    const BodyId body = world.createBody(b);
    JointSettings j;
    j.body = body;
    j.linearLocked = false;
    j.drive = {30000.0f, 1500.0f};
    // goal = rest · inverse(target), with the rest pose the rotation it was made in
    j.targetRotation =
        glm::inverse(glm::inverse(b.rotation) *
                     glm::angleAxis(glm::radians(c.goalDegrees), glm::normalize(c.goalAxis)) * b.rotation);
    j.solverIterations = passes;
    world.createJoint(j);
    std::vector<glm::quat> path;
    for (int i = 0; i < 100; ++i) {
        world.step(kStep);
        path.push_back(world.rotation(body));
    }
    return path;
}

class WorldDrivePasses : public ::testing::TestWithParam<TurnCase> {};

// A stiff drive on a body turned away from the world's axes, with an inertia unlike along each of its own,
// does with a few passes what it does with many, and reaches its goal: every robot's pelvis is held so.
TEST_P(WorldDrivePasses, ThreePassesTurnTheBodyAsFiftyDo) {
    const TurnCase& c = GetParam();
    const std::vector<glm::quat> one = turnWithPasses(c, 3);
    const std::vector<glm::quat> fifty = turnWithPasses(c, 50);
    float apart = 0;
    for (std::size_t i = 0; i < one.size(); ++i) apart = std::max(apart, angleBetween(one[i], fifty[i]));
    EXPECT_LT(glm::degrees(apart), 0.05f);
    const glm::quat goal = glm::angleAxis(glm::radians(c.goalDegrees), glm::normalize(c.goalAxis)) *
                           glm::angleAxis(glm::radians(c.startDegrees), glm::normalize(c.startAxis));
    EXPECT_LT(glm::degrees(angleBetween(fifty.back(), goal)), 0.5f) << "the drive reached its goal";
}

INSTANTIATE_TEST_SUITE_P(Turns, WorldDrivePasses,
                         ::testing::Values(TurnCase{{0, 1, 0}, 35, {0, 1, 0}, 60},
                                           TurnCase{{1, 1, 0}, 50, {0, 0, 1}, 30},
                                           TurnCase{{1, 2, 3}, 120, {3, -1, 1}, 45},
                                           TurnCase{{0, 0, 1}, 80, {1, 0, 0}, -70}),
                         test::PrintedName());

// --- a chain of driven pieces under gravity ---

struct Chain {
    std::array<BodyId, 3> bodies;
    std::array<JointId, 3> joints;
};

// Three rods of 0.4 m hanging from a world pivot at (0, 3, 0), each driven against the one above it.
Chain makeChain(PhysicsWorld& world, AngularDrive drive) {
    Chain chain;
    for (int i = 0; i < 3; ++i) {
        BodySettings b;
        b.colliders.push_back(ColliderSettings::box({0.04f, 0.2f, 0.04f}));
        b.mass = 3.0f - float(i);
        b.position = {0, 2.8f - 0.4f * float(i), 0};
        b.collisionGroup = 1;  // the rods pass through each other, as a robot's pieces do
        chain.bodies[std::size_t(i)] = world.createBody(b);
        JointSettings j;
        j.body = chain.bodies[std::size_t(i)];
        if (i > 0) j.connected = chain.bodies[std::size_t(i - 1)];
        j.anchor = {0, 0.2f, 0};
        j.measureForce = true;
        j.drive = drive;
        chain.joints[std::size_t(i)] = world.createJoint(j);
    }
    return chain;
}

float pivotGap(const PhysicsWorld& world, const Chain& chain, std::size_t i) {
    const glm::vec3 onBody =
        world.position(chain.bodies[i]) + world.rotation(chain.bodies[i]) * world.anchor(chain.joints[i]);
    const glm::vec3 onConnected =
        i == 0 ? world.connectedAnchor(chain.joints[i])
               : world.position(chain.bodies[i - 1]) +
                     world.rotation(chain.bodies[i - 1]) * world.connectedAnchor(chain.joints[i]);
    return glm::length(onBody - onConnected);
}

// The drives swing the chain as an animation swings an arm, with the passes a robot's arm gets; the pivots
// stay together all the while.
TEST(DrivenJointChain, PivotsHoldWhileStiffDrivesSwingTheChain) {
    PhysicsWorld world;
    const Chain chain = makeChain(world, {50000.0f, 1000.0f, std::numeric_limits<float>::infinity(), 120.0f});
    for (JointId j : chain.joints) world.setSolverIterations(j, 20);
    float worst = 0;
    float reach = 0;
    const glm::vec3 axis(0, 0, 1);
    for (int i = 0; i < 300; ++i) {
        const float t = float(i) * kStep;
        const float angle = glm::radians(60.0f) * std::sin(2.0f * glm::pi<float>() * t);
        const float speed =
            glm::radians(60.0f) * 2.0f * glm::pi<float>() * std::cos(2.0f * glm::pi<float>() * t);
        for (JointId j : chain.joints) {
            // the body turns by `angle` relative to the one above: target = inverse of that turn
            world.setTargetRotation(j, glm::angleAxis(-angle, axis));
            world.setTargetAngularVelocity(j, axis * speed);
        }
        world.step(kStep);
        for (std::size_t p = 0; p < 3; ++p) worst = std::max(worst, pivotGap(world, chain, p));
        reach = std::max(reach, std::abs(world.position(chain.bodies[2]).x));
    }
    // A few centimetres while three stiff drives pull against each other at full swing.
    EXPECT_LT(worst, 0.03f);
    EXPECT_GT(reach, 0.5f) << "the chain swung";
}

// With the springs gone and only dampers left the chain hangs straight down under its weight, however it
// was held before; the top joint then carries the weight of all three rods.
TEST(DrivenJointChain, WithoutSpringsItHangsAndTheTopPivotCarriesTheWeight) {
    PhysicsWorld world;
    const Chain chain = makeChain(world, {50000.0f, 1.0f});
    for (JointId j : chain.joints)
        world.setTargetRotation(j, glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)));
    for (int i = 0; i < 100; ++i) world.step(kStep);
    const float heldHeight = world.position(chain.bodies[2]).y;
    for (JointId j : chain.joints) world.setSpring(j, 0);
    for (int i = 0; i < 2000; ++i) world.step(kStep);
    EXPECT_GT(heldHeight, 2.2f) << "the drives held the chain bent";
    EXPECT_NEAR(world.position(chain.bodies[2]).y, 2.0f, 0.01f);
    const float weight = (3.0f + 2.0f + 1.0f) * 9.81f;
    EXPECT_NEAR(world.jointForce(chain.joints[0]), weight, 0.03f * weight);
    EXPECT_NEAR(world.jointForce(chain.joints[2]), 1.0f * 9.81f, 0.03f * 9.81f);
}

}  // namespace
}  // namespace gb
