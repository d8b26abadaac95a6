// One physics step of 31 driven humanoid rigs standing on a floor, through our layer and in raw Bullet with
// the same bodies, joints, drives and solver settings. The raw world shares only the drive constraint
// class (Bullet has none that works) and the rig's description as plain data.

#include "engine/physics/AngularDriveConstraint.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/rig/HumanoidRig.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRigs = 31;
constexpr float kStep = 0.01f;
constexpr int kWarmUpSteps = 100;
constexpr float kAngularDrag = 0.05f;  // the layer's default

glm::vec3 rigPosition(int i) {
    return {float(i % 6) * 1.5f - 3.75f, 0, float(i / 6) * 1.5f - 3.75f};
}
float rigYaw(int i) {
    return float(i) * 23.0f;
}

// The pose of every rig at a step: arms swinging slowly, as an animation would move them.
gb::RigPose poseAt(int step) {
    gb::RigPose pose = gb::HumanoidRig::restPose();
    const float a = 0.4f * std::sin(float(step) * kStep * 3.0f);
    pose[std::size_t(gb::RigPart::UpperArmL)] = glm::angleAxis(a, glm::vec3(1, 0, 0));
    pose[std::size_t(gb::RigPart::UpperArmR)] = glm::angleAxis(-a, glm::vec3(1, 0, 0));
    pose[std::size_t(gb::RigPart::LowerArmL)] = glm::angleAxis(-std::fabs(a), glm::vec3(1, 0, 0));
    pose[std::size_t(gb::RigPart::LowerArmR)] = glm::angleAxis(-std::fabs(a), glm::vec3(1, 0, 0));
    return pose;
}

// --- through the layer ---

struct LayerScene {
    gb::PhysicsWorld world;
    std::vector<gb::HumanoidRig> rigs;
    int step = 0;

    LayerScene() {
        gb::BodySettings floor;
        floor.colliders.push_back(gb::ColliderSettings::box({50, 1, 50}));
        floor.mass = 0;
        floor.position = {0, -1, 0};
        floor.material.friction = 0.8f;
        world.createBody(floor);
        for (int i = 0; i < kRigs; ++i)
            rigs.push_back(gb::HumanoidRig::build(world, gb::HumanoidRigSettings{}, rigPosition(i), rigYaw(i),
                                                  std::uint32_t(i + 1)));
    }

    // One fixed step as the scene glue runs it: new drive targets, the step, then every event handed on.
    std::size_t advance() {
        const gb::RigPose pose = poseAt(step++);
        for (const auto& rig : rigs) rig.setPose(world, pose);
        world.step(kStep);
        std::size_t delivered = 0;
        for (const gb::ContactEvent& e : world.events())
            delivered += world.userPointer(e.a) == nullptr && world.userPointer(e.b) == nullptr ? 1 : 2;
        return delivered;
    }
};

void BM_PhysicsStep_Layer(benchmark::State& state) {
    LayerScene scene;
    for (int i = 0; i < kWarmUpSteps; ++i) scene.advance();
    for (auto _ : state) benchmark::DoNotOptimize(scene.advance());
    state.counters["bodies"] = double(scene.world.bodyCount());
    double height = 0;
    for (const auto& rig : scene.rigs) height += scene.world.position(rig.body(gb::RigPart::Pelvis)).y;
    state.counters["pelvis_y"] = height / kRigs;  // the rigs still stand: both worlds did the same work
}
BENCHMARK(BM_PhysicsStep_Layer)->Unit(benchmark::kMicrosecond);

// --- raw Bullet ---

// Pieces of one rig share a group number and never collide with each other.
struct SameRigFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        const int g0 = static_cast<btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
        return g0 == 0 || g0 != static_cast<btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
    }
};

std::unique_ptr<btCollisionShape> rawShape(const gb::ColliderSettings& c) {
    switch (c.type) {
        case gb::ShapeType::Sphere:
            return std::make_unique<btSphereShape>(c.radius);
        case gb::ShapeType::Capsule:
            return std::make_unique<btCapsuleShape>(c.radius, std::max(0.0f, c.height - 2 * c.radius));
        default: {
            auto box = std::make_unique<btBoxShape>(gb::bt::toBt(c.halfExtents));
            const glm::vec3 h = c.halfExtents;
            box->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.2f));
            return box;
        }
    }
}

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SameRigFilter filter;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::vector<gb::AngularDriveConstraint*> drives;  // per rig, indexed by piece (pelvis first)
    int step = 0;

    RawScene() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 10;
        world.setForceUpdateAllAabbs(false);

        btBoxShape* floorShape = new btBoxShape(btVector3(50, 1, 50));
        shapes.emplace_back(floorShape);
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, floorShape);
        floorInfo.m_startWorldTransform.setOrigin(btVector3(0, -1, 0));
        floorInfo.m_friction = 0.8f;
        bodies.push_back(std::make_unique<btRigidBody>(floorInfo));
        world.addRigidBody(bodies.back().get(), btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::SensorTrigger);

        const gb::HumanoidRigSettings settings;
        const auto pieces = gb::HumanoidRig::describe(settings);
        const btScalar angularDamping = 1 - std::pow(1 / (1 + kAngularDrag * kStep), 1 / kStep);
        for (int r = 0; r < kRigs; ++r) {
            const glm::quat turn = glm::angleAxis(glm::radians(rigYaw(r)), glm::vec3(0, 1, 0));
            btRigidBody* rig[gb::kRigPartCount] = {};
            for (const gb::RigPieceSpec& p : pieces) {
                shapes.push_back(rawShape(p.collider));
                btVector3 inertia;
                shapes.back()->calculateLocalInertia(p.mass, inertia);
                inertia *= gb::bt::toBt(p.inertiaScale);
                btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shapes.back().get(), inertia);
                info.m_startWorldTransform = gb::bt::toBt(rigPosition(r) + turn * p.position, turn);
                info.m_friction = settings.material.friction;
                info.m_restitution = settings.material.restitution;
                info.m_angularDamping = angularDamping;
                bodies.push_back(std::make_unique<btRigidBody>(info));
                btRigidBody* body = bodies.back().get();
                body->setUserIndex2(r + 1);
                body->setActivationState(DISABLE_DEACTIVATION);
                world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                rig[std::size_t(p.part)] = body;
            }
            for (const gb::RigPieceSpec& p : pieces) {
                btRigidBody& body = *rig[std::size_t(p.part)];
                const gb::AngularDrive& d =
                    p.part == gb::RigPart::Pelvis ? settings.pelvisDrive : settings.limbDrive;
                std::unique_ptr<gb::AngularDriveConstraint> drive;
                if (p.part == gb::RigPart::Pelvis) {
                    drive = std::make_unique<gb::AngularDriveConstraint>(body);
                } else {
                    btRigidBody& parent = *rig[std::size_t(p.parent)];
                    const btVector3 pivotA = gb::bt::toBt(p.jointPoint - p.position);
                    const btVector3 pivotB =
                        parent.getWorldTransform().inverse() * (body.getWorldTransform() * pivotA);
                    auto ball = std::make_unique<btPoint2PointConstraint>(body, parent, pivotA, pivotB);
                    world.addConstraint(ball.get(), true);
                    constraints.push_back(std::move(ball));
                    drive = std::make_unique<gb::AngularDriveConstraint>(body, parent);
                }
                drive->setSpring(d.spring);
                drive->setDamper(d.damper);
                drive->setMaxTorque(d.maxForce);
                drive->setMaxCorrectionSpeed(d.maxCorrectionSpeed);
                world.addConstraint(drive.get(), false);
                drives.push_back(drive.get());
                constraints.push_back(std::move(drive));
            }
        }
    }

    ~RawScene() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void advance() {
        const gb::RigPose pose = poseAt(step++);
        for (std::size_t i = 0; i < drives.size(); ++i) {
            const std::size_t piece = i % gb::kRigPartCount;
            if (piece != 0) drives[i]->setTargetRotation(gb::bt::toBt(glm::inverse(pose[piece])));
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
    RawScene scene;
    for (int i = 0; i < kWarmUpSteps; ++i) scene.advance();
    for (auto _ : state) {
        scene.advance();
        benchmark::ClobberMemory();
    }
    state.counters["bodies"] = double(scene.bodies.size());
    double height = 0;
    for (std::size_t i = 0; i < scene.drives.size(); i += gb::kRigPartCount)
        height += scene.drives[i]->getRigidBodyA().getWorldTransform().getOrigin().y();
    state.counters["pelvis_y"] = height / kRigs;
}
BENCHMARK(BM_PhysicsStep_RawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
