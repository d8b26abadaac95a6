/*
 * Checks that a driven humanoid rig stands, collapses, turns and poses as told, and that the
 * simulation repeats bit for bit. The rig tests build a world with a floor, then the rig, set its
 * goals where needed and let repeated steps carry the bodies there before measuring. The
 * determinism test plays one busy script twice, each time in its own world, and compares the
 * recorded bytes.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/rig/HumanoidRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace gb {
namespace {

constexpr float kStep = 0.01f;

BodyId addFloor(PhysicsWorld& world) {
    BodySettings g;
    g.colliders.push_back(ColliderSettings::box({50, 1, 50}));
    g.mass = 0;
    g.position = {0, -1, 0};
    g.material.friction = 0.8f;
    return world.createBody(g);
}

// Angle between the body's own up axis and the world's, unaffected by turning about the vertical.
// The clamp matters because rounding can push up.y slightly past 1, where acos gives NaN.
float tiltDeg(const PhysicsWorld& world, BodyId b) {
    const glm::vec3 up = world.rotation(b) * glm::vec3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

// Heading of the body's forward axis: 0 along +Z, 90 along +X, within -180 to 180. It means little
// once that axis points nearly straight up or down.
float yawDeg(const PhysicsWorld& world, BodyId b) {
    const glm::vec3 f = world.rotation(b) * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(HumanoidRig, StandsForAMinuteWithDrivesOn) {
    PhysicsWorld world;
    addFloor(world);
    const HumanoidRig rig = HumanoidRig::build(world, HumanoidRigSettings{}, glm::vec3(0), 0, 1);
    const BodyId pelvis = rig.body(RigPart::Pelvis);
    const glm::vec3 start = world.position(pelvis);
    float worstTilt = 0, lowest = start.y, highest = start.y;
    // 6000 steps of 0.01 s make the minute. Tilt and height are tracked on each step, so a wobble
    // that later recovers still counts; drift is measured at the end.
    for (int i = 0; i < 6000; ++i) {
        world.step(kStep);
        worstTilt = std::max(worstTilt, tiltDeg(world, pelvis));
        lowest = std::min(lowest, world.position(pelvis).y);
        highest = std::max(highest, world.position(pelvis).y);
    }
    const glm::vec3 end = world.position(pelvis);
    EXPECT_LT(worstTilt, 3.0f);
    EXPECT_GT(lowest, start.y - 0.05f);
    EXPECT_LT(highest, start.y + 0.02f);
    EXPECT_LT(glm::length(glm::vec2(end.x - start.x, end.z - start.z)), 0.05f);
    // Still, not buzzing: every piece has come to rest.
    for (std::size_t p = 0; p < kRigPartCount; ++p)
        EXPECT_LT(glm::length(world.linearVelocity(rig.body(RigPart(p)))), 0.02f) << "piece " << p;
}

TEST(HumanoidRig, CollapsesWithSpringsAtZero) {
    PhysicsWorld world;
    addFloor(world);
    const HumanoidRig rig = HumanoidRig::build(world, HumanoidRigSettings{}, glm::vec3(0), 0, 1);
    // Done after the build, so the rig starts upright and has 5 s to fall under its own weight.
    rig.setDrives(world, 0, 0);
    for (int i = 0; i < 500; ++i) world.step(kStep);
    EXPECT_LT(world.position(rig.body(RigPart::Pelvis)).y, 0.4f);
    EXPECT_LT(world.position(rig.body(RigPart::Head)).y, 0.5f);
}

TEST(HumanoidRig, TurnsToAFacing) {
    struct Case {
        float startYaw;
        float facing;
    };
    const Case cases[] = {{0, 90}, {0, -135}, {30, 120}};
    for (const Case& c : cases) {
        PhysicsWorld world;
        addFloor(world);
        const HumanoidRig rig = HumanoidRig::build(world, HumanoidRigSettings{}, glm::vec3(0), c.startYaw, 1);
        rig.setFacing(world, c.facing);
        for (int i = 0; i < 150; ++i) world.step(kStep);
        const BodyId pelvis = rig.body(RigPart::Pelvis);
        // The remainder folds the difference into -180 to 180, so a yaw of -179 against a facing
        // of 180 would count as 1 degree off, not 359.
        EXPECT_NEAR(std::remainder(yawDeg(world, pelvis) - c.facing, 360.0f), 0.0f, 3.0f)
            << "from " << c.startYaw << " to " << c.facing;
        EXPECT_LT(tiltDeg(world, pelvis), 5.0f);
    }
}

TEST(HumanoidRig, LimbsFollowAPose) {
    PhysicsWorld world;
    addFloor(world);
    const HumanoidRig rig = HumanoidRig::build(world, HumanoidRigSettings{}, glm::vec3(0), 0, 1);
    RigPose pose = HumanoidRig::restPose();
    // Right arm raised forward to horizontal: the upper arm turns −90° about X (down → forward).
    pose[std::size_t(RigPart::UpperArmR)] = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    rig.setPose(world, pose);
    for (int i = 0; i < 200; ++i) world.step(kStep);
    const glm::vec3 shoulder = world.position(rig.body(RigPart::UpperArmR));
    const glm::vec3 hand = world.position(rig.body(RigPart::HandR));
    const glm::vec3 reach = hand - shoulder;
    EXPECT_GT(reach.z, 0.4f);
    EXPECT_NEAR(reach.y, 0.0f, 0.05f);
    EXPECT_LT(tiltDeg(world, rig.body(RigPart::Pelvis)), 5.0f);
}

// Everything observable about a world, as raw bytes, to compare two runs bit for bit.
std::vector<unsigned char> snapshot(const PhysicsWorld& world, const std::vector<BodyId>& bodies) {
    std::vector<unsigned char> out;
    // Fields are copied one by one, since a whole ContactEvent could hold padding bytes that
    // differ between otherwise equal runs.
    auto put = [&out](const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        out.insert(out.end(), c, c + n);
    };
    for (BodyId b : bodies) {
        const glm::vec3 p = world.position(b), v = world.linearVelocity(b), w = world.angularVelocity(b);
        const glm::quat q = world.rotation(b);
        put(&p, sizeof p);
        put(&q, sizeof q);
        put(&v, sizeof v);
        put(&w, sizeof w);
    }
    for (const ContactEvent& e : world.events()) {
        put(&e.kind, sizeof e.kind);
        put(&e.a, sizeof e.a);
        put(&e.b, sizeof e.b);
        put(&e.relativeSpeed, sizeof e.relativeSpeed);
    }
    return out;
}

// Three rigs 1.2 m apart share the floor with falling boxes and spheres, so many joints and
// contacts are solved together. Nothing in the script may depend on time, addresses or random
// numbers, or the runs would differ by themselves.
std::vector<unsigned char> scriptedRun() {
    PhysicsWorld world;
    std::vector<BodyId> bodies{addFloor(world)};
    std::vector<HumanoidRig> rigs;
    for (int r = 0; r < 3; ++r) {
        rigs.push_back(
            HumanoidRig::build(world, HumanoidRigSettings{}, {float(r) * 1.2f, 0, 0}, float(r) * 40, 1 + r));
        for (std::size_t p = 0; p < kRigPartCount; ++p) bodies.push_back(rigs.back().body(RigPart(p)));
    }
    for (int i = 0; i < 6; ++i) {
        BodySettings s;
        s.colliders.push_back(i % 2 ? ColliderSettings::sphere(0.15f)
                                    : ColliderSettings::box({0.1f, 0.2f, 0.1f}));
        s.position = {0.3f * float(i) - 0.5f, 2.5f + 0.4f * float(i), 0.2f};
        s.angularVelocity = {0.5f * float(i), 1, 0};
        bodies.push_back(world.createBody(s));
    }
    std::vector<unsigned char> trace;
    for (int step = 0; step < 1000; ++step) {
        if (step % 100 == 0) {
            RigPose pose = HumanoidRig::restPose();
            // The angle cycles through 0, 20 and 40 degrees: step 500 gives 200 * 0.2 = 40. The
            // thigh takes half of it, while the facing keeps growing, to 90 degrees at step 900.
            const float a = glm::radians(float(step % 300) * 0.2f);
            pose[std::size_t(RigPart::UpperArmL)] = glm::angleAxis(-a, glm::vec3(1, 0, 0));
            pose[std::size_t(RigPart::ThighR)] = glm::angleAxis(a * 0.5f, glm::vec3(1, 0, 0));
            for (const auto& rig : rigs) {
                rig.setPose(world, pose);
                rig.setFacing(world, float(step) * 0.1f);
            }
        }
        world.addForce(rigs[0].body(RigPart::Pelvis), {0, 0, 120}, ForceMode::Acceleration);
        world.step(kStep);
        const auto s = snapshot(world, bodies);
        // Records the state at step indices 49, 99 and so on up to 999, which makes 20 snapshots.
        if (step % 50 == 49) trace.insert(trace.end(), s.begin(), s.end());
    }
    const auto last = snapshot(world, bodies);
    trace.insert(trace.end(), last.begin(), last.end());
    return trace;
}

TEST(Determinism, TwoFreshWorldsGiveBitIdenticalStates) {
    const auto first = scriptedRun();
    const auto second = scriptedRun();
    // A different number of events would change the length, and memcmp must not read past the
    // shorter buffer. Comparing bytes is stricter than ==, since 0.0 and -0.0 differ.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0);
}

}  // namespace
}  // namespace gb
