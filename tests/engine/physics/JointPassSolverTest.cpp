#include "engine/physics/DrivenJoint.h"
#include "engine/physics/JointPassSolver.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace gb {
namespace {

constexpr btScalar kStep = btScalar(0.01);

// A small robot in raw Bullet: a torso held upright by a world drive that asks for 100 passes, an arm of
// three pieces on ball joints whose drives ask for 20 and swing it, and a foot on the floor with the world's
// own passes, so that contacts, joint rows that settle at once and joint rows that never settle are all in
// one solver batch.
struct Rig {
    explicit Rig(btConstraintSolver& solver) : world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity({0, btScalar(-9.81), 0});
        world.getSolverInfo().m_numIterations = 10;
        floorShape = std::make_unique<btBoxShape>(btVector3(10, btScalar(0.5), 10));
        addBody(0, *floorShape, {0, btScalar(-0.5), 0});
        boxShape = std::make_unique<btBoxShape>(btVector3(btScalar(0.25), btScalar(0.15), btScalar(0.2)));
        capsuleShape = std::make_unique<btCapsuleShape>(btScalar(0.07), btScalar(0.3));
        btRigidBody& torso = addBody(40, *boxShape, {0, btScalar(1.2), 0});
        auto& drive = addJoint(std::make_unique<DrivenJoint>(torso), 100);
        drive.setSpring(50000);
        drive.setDamper(2500);
        btRigidBody* parent = &torso;
        for (int i = 0; i < 3; ++i) {
            const btScalar y = btScalar(1.0) - btScalar(0.45) * btScalar(i);
            btRigidBody& piece = addBody(btScalar(5 - i), *capsuleShape, {btScalar(0.4), y, 0});
            auto& joint = addJoint(std::make_unique<DrivenJoint>(piece, *parent), 20);
            const btVector3 pivot(btScalar(0.4), y + btScalar(0.22), 0);
            joint.setBall(piece.getWorldTransform().inverse() * pivot,
                          parent->getWorldTransform().inverse() * pivot);
            joint.setSpring(50000);
            joint.setDamper(1000);
            joint.setLimits(true, btScalar(-2), btScalar(0.2), btScalar(0.8), btScalar(0.6));
            arm.push_back(&joint);
            parent = &piece;
        }
        btRigidBody& foot = addBody(8, *boxShape, {btScalar(-0.4), btScalar(0.16), 0});
        auto& leg = addJoint(std::make_unique<DrivenJoint>(foot, torso), -1);
        const btVector3 hip(btScalar(-0.4), btScalar(1.05), 0);
        leg.setBall(foot.getWorldTransform().inverse() * hip, torso.getWorldTransform().inverse() * hip);
        leg.setSpring(50000);
        leg.setDamper(600);
    }

    ~Rig() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    btRigidBody& addBody(btScalar mass, btCollisionShape& shape, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    DrivenJoint& addJoint(std::unique_ptr<DrivenJoint> joint, int passes) {
        joint->setOverrideNumSolverIterations(passes);
        world.addConstraint(joint.get(), true);
        joints.push_back(std::move(joint));
        return *joints.back();
    }

    // One step with the arm swinging through a punch and back, past its limits.
    void step(int n) {
        const btScalar swing = btScalar(1.6) * std::sin(btScalar(n) * btScalar(0.05));
        for (DrivenJoint* joint : arm) joint->setTargetRotation(btQuaternion(btVector3(1, 0, 0), swing));
        world.stepSimulation(kStep, 0, kStep);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btCollisionShape> floorShape, boxShape, capsuleShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<DrivenJoint>> joints;
    std::vector<DrivenJoint*> arm;
};

/// The farthest apart two rigs' pieces come over three seconds of the swing, in position and in turn.
struct Gap {
    btScalar position = 0;
    btScalar turn = 0;
    btScalar armTravel = 0;
};

Gap runSideBySide(Rig& expected, Rig& actual) {
    Gap gap;
    for (int n = 0; n < 300; ++n) {
        expected.step(n);
        actual.step(n);
        for (std::size_t b = 1; b < expected.bodies.size(); ++b) {
            const btTransform& e = expected.bodies[b]->getWorldTransform();
            const btTransform& a = actual.bodies[b]->getWorldTransform();
            gap.position = btMax(gap.position, (e.getOrigin() - a.getOrigin()).length());
            gap.turn = btMax(gap.turn, e.getRotation().angleShortestPath(a.getRotation()));
        }
        gap.armTravel = btMax(gap.armTravel, btFabs(expected.bodies[4]->getWorldTransform().getOrigin().z()));
    }
    return gap;
}

// The solver walks only the rows that still want passes and stops once they settle; the robot must move as
// it does under Bullet's own solver, which walks every row for all of the hundred passes. "As" is up to
// rounding, and the swinging arm grows a rounding difference over the run: Bullet's solver against itself,
// with the torso's start nudged by a few float steps of speed, drifts about 1e-4 m apart. Ours may drift
// from it no more than half as much again (ending every joint's passes at a residual of 1e-2 is past that).
TEST(JointPassSolverTest, TheRobotMovesAsUnderBulletsOwnSolver) {
    btSequentialImpulseConstraintSolver bullets, bulletsAgain, bulletsNudged;
    JointPassSolver ours;
    Rig expected(bullets), actual(ours);
    const Gap gap = runSideBySide(expected, actual);
    Rig same(bulletsAgain), nudged(bulletsNudged);
    nudged.bodies[1]->setLinearVelocity(btVector3(btScalar(1e-6), 0, 0));
    const Gap rounding = runSideBySide(same, nudged);
    ASSERT_GT(gap.armTravel, btScalar(0.3)) << "the arm swung";
    ASSERT_GT(rounding.position, btScalar(0)) << "the nudge is felt";
    EXPECT_LT(gap.position, btMax(btScalar(1e-4), btScalar(1.5) * rounding.position))
        << "rounding alone: " << rounding.position;
    EXPECT_LT(gap.turn, btMax(btScalar(1e-3), btScalar(1.5) * rounding.turn))
        << "rounding alone: " << rounding.turn;
}

}  // namespace
}  // namespace gb
