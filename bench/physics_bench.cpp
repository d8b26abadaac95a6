// One physics step of 31 fighting robots of the game's build (content/robots/build.json) standing in a
// walled arena and punching, through our layer and in raw Bullet with the same bodies, joints, drives,
// limits, per-joint solver iterations, continuous collision, materials and drag. Both are driven by the same
// table of drive targets, recorded beforehand from the robot's own clips (the punch and the legs' idle at
// the starting robot's speeds), so the step itself is all that is timed. The raw world shares only the joint
// constraint class (Bullet has no drive that works) and the build's description as plain data; its
// reference form keeps the joints as they were first built, a ball joint and a drive apart.
// BM_PhysicsStep_Game (robot_bench.cpp) runs the same robots with every game component attached.

#include "bench/reference/AngularDriveConstraint.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DrivenJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/robot/RobotBuild.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRobots = 31;
constexpr float kStep = 0.01f;
constexpr int kWarmUpSteps = 100;
constexpr int kTableSteps = 400;
constexpr float kArenaHalfSize = 16.0f;
constexpr float kFloorFriction = 0.9f;  // the arena's floor and walls (scenes/PlayerRobot.cpp)
// The starting robot's legs and hands animator speeds (legs model 0 and hands model 0 at level 1).
constexpr float kLegsSpeed = 1.5f, kPunchSpeed = 1.5f;

glm::vec3 robotPosition(int i) {
    return {float(i % 6) * 3.0f - 7.5f, 0, float(i / 6) * 3.0f - 7.5f};
}

const gb::game::RobotBuild& robotBuild() {
    static const gb::game::RobotBuild build = [] {
        std::vector<std::string> faults;
        auto loaded = gb::game::RobotBuild::load(gb::contentDir() / "robots" / "build.json", faults);
        for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
        return loaded.value_or(gb::game::RobotBuild{});
    }();
    return build;
}

// Per step, per piece: the joint's target rotation and target angular velocity, as BoneTracker and
// EasedBoneTracker would set them for a robot built facing +Z.
struct DriveTargets {
    std::vector<std::vector<glm::quat>> rotation;
    std::vector<std::vector<glm::vec3>> velocity;
};

const DriveTargets& driveTargets() {
    static const DriveTargets table = [] {
        const gb::game::RobotBuild& build = robotBuild();
        gb::Engine engine(1, gb::LogLevel::Off);
        auto& library = gb::AnimationLibrary::shared(engine);
        gb::Animator legs(library.controller("robot/legs"), library);
        gb::Animator body(library.controller("robot/body"), library);
        legs.setSpeed(kLegsSpeed);
        body.setSpeed(kPunchSpeed);
        body.setBool("Punch", true);
        DriveTargets t;
        std::vector<glm::quat> current(build.pieces.size(), glm::quat(1, 0, 0, 0));
        for (int step = 0; step < kTableSteps; ++step) {
            legs.update(kStep);
            body.update(kStep);
            std::vector<glm::vec3> velocity(build.pieces.size(), glm::vec3(0));
            for (std::size_t p = 1; p < build.pieces.size(); ++p) {
                const gb::game::RobotPieceBuild& piece = build.pieces[p];
                const gb::BonePose* pose = nullptr;
                for (const gb::Animator* a : {&legs, &body}) {
                    const int bone = a->boneIndex(piece.name);
                    if (bone >= 0 && a->pose()[std::size_t(bone)].animated)
                        pose = &a->pose()[std::size_t(bone)];
                }
                const glm::quat goal = pose ? glm::inverse(pose->rotation) : glm::quat(1, 0, 0, 0);
                if (piece.follow == gb::game::BoneFollow::Eased) {
                    const float blend = std::clamp(piece.rotateVelocity, 0.0f, 1.0f);
                    current[p] =
                        glm::normalize(glm::dot(current[p], goal) < 0 ? glm::mix(current[p], -goal, blend)
                                                                      : glm::mix(current[p], goal, blend));
                } else {
                    current[p] = goal;
                    if (pose) velocity[p] = pose->angularVelocity;
                }
            }
            t.rotation.push_back(current);
            t.velocity.push_back(velocity);
        }
        return t;
    }();
    return table;
}

// The arena's static colliders: the floor and four walls, as (centre, half size).
std::vector<std::pair<glm::vec3, glm::vec3>> arenaBoxes() {
    const float s = kArenaHalfSize, t = 0.3f, h = 1.5f;
    return {{{0, -0.5f, 0}, {s + 4, 0.5f, s + 4}},
            {{0, h, s + t}, {s + 2 * t, h, t}},
            {{0, h, -s - t}, {s + 2 * t, h, t}},
            {{s + t, h, 0}, {t, h, s}},
            {{-s - t, h, 0}, {t, h, s}}};
}

gb::PhysicsMaterial pieceMaterial(const gb::game::RobotBuild& build, const gb::game::RobotPieceBuild& piece) {
    return piece.name == "footL" || piece.name == "footR" ? build.grip : build.body;
}

// The pelvis drag of a standing robot (the legs' idle holds it at the build's maximum).
float pieceDrag(const gb::game::RobotBuild& build, std::size_t piece) {
    return piece == 0 ? build.maxDrag : 0.0f;
}

// --- through the layer ---

struct LayerScene {
    gb::PhysicsWorld world;
    std::vector<gb::JointId> joints;  // per robot, indexed by piece (the pelvis's world drive first)
    std::vector<gb::BodyId> pelvises;
    int step = 0;

    LayerScene() {
        for (const auto& [centre, half] : arenaBoxes()) {
            gb::BodySettings wall;
            wall.colliders.push_back(gb::ColliderSettings::box(half));
            wall.mass = 0;
            wall.position = centre;
            wall.material.friction = kFloorFriction;
            world.createBody(wall);
        }
        const gb::game::RobotBuild& build = robotBuild();
        for (int r = 0; r < kRobots; ++r) {
            std::vector<gb::BodyId> bodies;
            for (std::size_t i = 0; i < build.pieces.size(); ++i) {
                const gb::game::RobotPieceBuild& p = build.pieces[i];
                gb::BodySettings b;
                gb::ColliderSettings c = p.collider;
                c.center = glm::vec3(0);
                b.colliders.push_back(c);
                b.mass = p.mass;
                b.position = robotPosition(r) + p.centre();
                b.inertiaScale = p.inertiaScale;
                b.material = pieceMaterial(build, p);
                b.drag = pieceDrag(build, i);
                b.angularDrag = build.angularDrag;
                b.continuousCollision = p.continuousCollision;
                b.collisionGroup = std::uint32_t(r + 1);
                bodies.push_back(world.createBody(b));
            }
            for (std::size_t i = 0; i < build.pieces.size(); ++i) {
                const gb::game::RobotPieceBuild& p = build.pieces[i];
                gb::JointSettings j;
                j.body = bodies[i];
                if (p.parent.empty()) {
                    j.linearLocked = false;
                } else {
                    j.connected = bodies[std::size_t(build.find(p.parent))];
                    j.anchor = -p.collider.center;
                }
                j.drive = p.drive;
                j.limits = p.limits;
                j.solverIterations = p.iterations;
                joints.push_back(world.createJoint(j));
            }
            pelvises.push_back(bodies.front());
        }
    }

    // One fixed step: new drive targets, the step, then every event handed on.
    std::size_t advance() {
        const DriveTargets& t = driveTargets();
        const std::size_t row = std::size_t(step++ % kTableSteps);
        const std::size_t pieces = robotBuild().pieces.size();
        for (std::size_t i = 0; i < joints.size(); ++i) {
            const std::size_t piece = i % pieces;
            if (piece == 0) continue;
            world.setTargetRotation(joints[i], t.rotation[row][piece]);
            world.setTargetAngularVelocity(joints[i], t.velocity[row][piece]);
        }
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
    for (gb::BodyId p : scene.pelvises) height += scene.world.position(p).y;
    state.counters["pelvis_y"] = height / kRobots;  // the robots still stand: both worlds did the same work
}
BENCHMARK(BM_PhysicsStep_Layer)->Unit(benchmark::kMicrosecond)->MinTime(1.5);

// --- raw Bullet ---

// Pieces of one robot share a group number and never collide with each other.
struct SameRobotFilter : btOverlapFilterCallback {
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

// Bullet's damping that gives v ← v / (1 + drag·dt) per step.
btScalar dampingFor(float drag) {
    return 1 - std::pow(1 / (1 + drag * kStep), 1 / kStep);
}

// The solver iterations each joint asked for when the reference was taken, frozen here so that tuning the
// build's counts cannot move the reference.
int referenceIterations(const std::string& piece) {
    if (piece == "pelvis") return 100;
    for (const char* twenty : {"spine", "head", "upperArm", "foreArm", "hand"})
        if (piece.rfind(twenty, 0) == 0) return 20;
    return -1;
}

// Which joints the raw world is built with: the game's own (one constraint a joint, the build's iteration
// counts), or the reference (a Bullet ball joint beside a separate drive, the frozen iteration counts).
enum class RawJoints { Game, Reference };

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SameRobotFilter filter;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    // Per robot, indexed by piece (pelvis first); one of the two is filled.
    std::vector<gb::DrivenJoint*> joints;
    std::vector<gb::reference::AngularDriveConstraint*> referenceDrives;
    std::vector<btRigidBody*> pelvises;
    int step = 0;

    explicit RawScene(RawJoints kind) {
        const btVector3 gravity(0, -9.81f, 0);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(gravity);
        world.getSolverInfo().m_numIterations = 10;
        world.setForceUpdateAllAabbs(false);
        addArena();
        for (int r = 0; r < kRobots; ++r) {
            std::vector<btRigidBody*> robot = addRobotBodies(r, gravity);
            pelvises.push_back(robot.front());
            if (kind == RawJoints::Game)
                addJoints(robot);
            else
                addReferenceJoints(robot);
        }
    }

    ~RawScene() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void addArena() {
        for (const auto& [centre, half] : arenaBoxes()) {
            auto* shape = new btBoxShape(gb::bt::toBt(half));
            shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.2f));
            shapes.emplace_back(shape);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
            info.m_startWorldTransform.setOrigin(gb::bt::toBt(centre));
            info.m_friction = kFloorFriction;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::SensorTrigger);
        }
    }

    std::vector<btRigidBody*> addRobotBodies(int r, const btVector3& gravity) {
        const gb::game::RobotBuild& build = robotBuild();
        const btScalar angularDamping = dampingFor(build.angularDrag);
        std::vector<btRigidBody*> robot;
        for (std::size_t i = 0; i < build.pieces.size(); ++i) {
            const gb::game::RobotPieceBuild& p = build.pieces[i];
            shapes.push_back(rawShape(p.collider));
            btCollisionShape& shape = *shapes.back();
            btVector3 inertia;
            shape.calculateLocalInertia(p.mass, inertia);
            inertia *= gb::bt::toBt(p.inertiaScale);
            btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, &shape, inertia);
            info.m_startWorldTransform = gb::bt::toBt(robotPosition(r) + p.centre(), glm::quat(1, 0, 0, 0));
            const gb::PhysicsMaterial m = pieceMaterial(build, p);
            info.m_friction = m.friction;
            info.m_restitution = m.restitution;
            const float drag = pieceDrag(build, i);
            info.m_linearDamping = dampingFor(drag);
            info.m_angularDamping = angularDamping;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = bodies.back().get();
            body->setUserIndex2(r + 1);
            body->setActivationState(DISABLE_DEACTIVATION);
            if (p.continuousCollision) {
                btVector3 lo, hi;
                shape.getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 half = (hi - lo) * btScalar(0.5);
                const btScalar radius = std::min(half.x(), std::min(half.y(), half.z()));
                body->setCcdMotionThreshold(radius);
                body->setCcdSweptSphereRadius(radius * btScalar(0.8));
            }
            world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            // A dragged body's gravity is scaled as its other forces are (see PhysicsWorld.h).
            body->setGravity(gravity / (1 + drag * kStep));
            robot.push_back(body);
        }
        return robot;
    }

    // The pivot of a piece in its own frame and in its parent's.
    static std::pair<btVector3, btVector3> pivots(const gb::game::RobotPieceBuild& p, btRigidBody& body,
                                                  btRigidBody& parent) {
        const btVector3 pivotA = gb::bt::toBt(-p.collider.center);
        return {pivotA, parent.getWorldTransform().inverse() * (body.getWorldTransform() * pivotA)};
    }

    template <class Drive>
    static void configure(Drive& drive, const gb::game::RobotPieceBuild& p) {
        drive.setSpring(p.drive.spring);
        drive.setDamper(p.drive.damper);
        drive.setMaxTorque(p.drive.maxForce);
        drive.setMaxCorrectionSpeed(p.drive.maxCorrectionSpeed);
        const btScalar k = SIMD_PI / 180;
        drive.setLimits(p.limits.enabled, p.limits.lowX * k, p.limits.highX * k, p.limits.y * k,
                        p.limits.z * k);
    }

    void addJoints(const std::vector<btRigidBody*>& robot) {
        const gb::game::RobotBuild& build = robotBuild();
        for (std::size_t i = 0; i < build.pieces.size(); ++i) {
            const gb::game::RobotPieceBuild& p = build.pieces[i];
            btRigidBody& body = *robot[i];
            std::unique_ptr<gb::DrivenJoint> joint;
            if (p.parent.empty()) {
                joint = std::make_unique<gb::DrivenJoint>(body);
            } else {
                btRigidBody& parent = *robot[std::size_t(build.find(p.parent))];
                joint = std::make_unique<gb::DrivenJoint>(body, parent);
                const auto [pivotA, pivotB] = pivots(p, body, parent);
                joint->setBall(pivotA, pivotB);
            }
            configure(*joint, p);
            joint->setOverrideNumSolverIterations(p.iterations > 0 ? p.iterations : -1);
            world.addConstraint(joint.get(), !p.parent.empty());
            joints.push_back(joint.get());
            constraints.push_back(std::move(joint));
        }
    }

    void addReferenceJoints(const std::vector<btRigidBody*>& robot) {
        const gb::game::RobotBuild& build = robotBuild();
        for (std::size_t i = 0; i < build.pieces.size(); ++i) {
            const gb::game::RobotPieceBuild& p = build.pieces[i];
            btRigidBody& body = *robot[i];
            const int iterations = referenceIterations(p.name);
            std::unique_ptr<gb::reference::AngularDriveConstraint> drive;
            if (p.parent.empty()) {
                drive = std::make_unique<gb::reference::AngularDriveConstraint>(body);
            } else {
                btRigidBody& parent = *robot[std::size_t(build.find(p.parent))];
                const auto [pivotA, pivotB] = pivots(p, body, parent);
                auto ball = std::make_unique<btPoint2PointConstraint>(body, parent, pivotA, pivotB);
                ball->setOverrideNumSolverIterations(iterations);
                world.addConstraint(ball.get(), true);
                constraints.push_back(std::move(ball));
                drive = std::make_unique<gb::reference::AngularDriveConstraint>(body, parent);
            }
            configure(*drive, p);
            drive->setOverrideNumSolverIterations(iterations);
            world.addConstraint(drive.get(), false);
            referenceDrives.push_back(drive.get());
            constraints.push_back(std::move(drive));
        }
    }

    void advance() {
        const DriveTargets& t = driveTargets();
        const std::size_t row = std::size_t(step++ % kTableSteps);
        const std::size_t pieces = robotBuild().pieces.size();
        const std::size_t count = std::max(joints.size(), referenceDrives.size());
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t piece = i % pieces;
            if (piece == 0) continue;
            const btQuaternion rotation = gb::bt::toBt(t.rotation[row][piece]);
            const btVector3 velocity = gb::bt::toBt(t.velocity[row][piece]);
            if (joints.empty()) {
                referenceDrives[i]->setTargetRotation(rotation);
                referenceDrives[i]->setTargetAngularVelocity(velocity);
            } else {
                joints[i]->setTargetRotation(rotation);
                joints[i]->setTargetAngularVelocity(velocity);
            }
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

void runRawScene(benchmark::State& state, RawJoints kind) {
    RawScene scene(kind);
    for (int i = 0; i < kWarmUpSteps; ++i) scene.advance();
    for (auto _ : state) {
        scene.advance();
        benchmark::ClobberMemory();
    }
    state.counters["bodies"] = double(scene.bodies.size());
    double height = 0;
    for (const btRigidBody* pelvis : scene.pelvises) height += pelvis->getWorldTransform().getOrigin().y();
    state.counters["pelvis_y"] = height / kRobots;
    state.counters["constraints"] = scene.world.getNumConstraints();
    state.counters["manifolds"] = scene.world.getDispatcher()->getNumManifolds();
    state.counters["objects"] = scene.world.getNumCollisionObjects();
}

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
    runRawScene(state, RawJoints::Game);
}
BENCHMARK(BM_PhysicsStep_RawBullet)->Unit(benchmark::kMicrosecond)->MinTime(1.5);

// The robots as they were first built: what the game's step is measured against.
void BM_PhysicsStep_RawBulletReference(benchmark::State& state) {
    runRawScene(state, RawJoints::Reference);
}
BENCHMARK(BM_PhysicsStep_RawBulletReference)->Unit(benchmark::kMicrosecond)->MinTime(1.5);

}  // namespace
