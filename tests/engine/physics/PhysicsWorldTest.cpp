/*
 * Checks rigid-body motion against values worked out by hand: pushes, drag, kinematic moves,
 * explosions, friction, sleep, stale ids, enabling and compound shapes. Every test builds its own
 * world, creates bodies from settings, applies a change, usually steps the world at a fixed
 * length, and reads the state back through body ids. Nothing carries over between tests or between
 * the cases in a table. Expected numbers follow from the step length and from the mass, radius and
 * floor height set by the small helpers, so changing a helper shifts results in several tests.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gb {
namespace {

constexpr float kStep = 0.01f;

// Without gravity, the velocity a test reads comes only from the push, drag or starting speed it
// set.
WorldSettings weightless() {
    return WorldSettings{glm::vec3(0), 10};
}

// The inertia in the torque test and the resting height of 0.25 in the disabling test rely on this
// radius and mass. Angular drag is zeroed so that spin is not damped unless a test asks for it.
BodySettings ball(glm::vec3 at = glm::vec3(0), float mass = 2) {
    BodySettings s;
    s.colliders.push_back(ColliderSettings::sphere(0.25f));
    s.mass = mass;
    s.position = at;
    s.angularDrag = 0;
    return s;
}

// The box reaches 1 either side of its centre at y = -1, so its top lies at y = 0 and a resting
// body's height equals its own half height or radius. Mass 0 makes it immovable.
BodyId addFloor(PhysicsWorld& world, float friction = 0.6f) {
    BodySettings g;
    g.colliders.push_back(ColliderSettings::box({50, 1, 50}));
    g.mass = 0;
    g.position = {0, -1, 0};
    g.material.friction = friction;
    return world.createBody(g);
}

TEST(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step of a push of 4 along X on 2 kg
    };
    // Only Force and Impulse divide by the mass, and only Force and Acceleration scale with the
    // step. The speeds are therefore 0.02, 0.04, 2 and 4 m/s.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 4.0f * kStep},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        PhysicsWorld world(weightless());
        const BodyId b = world.createBody(ball());
        world.addForce(b, {4, 0, 0}, c.mode);
        world.step(kStep);
        EXPECT_NEAR(world.linearVelocity(b).x, c.expectedSpeed, 1e-5f) << int(c.mode);
        // Continuous pushes last one step only.
        world.step(kStep);
        // A push that lingered would double the Force case here, from 0.02 to 0.04.
        EXPECT_NEAR(world.linearVelocity(b).x, c.expectedSpeed, 1e-5f) << int(c.mode);
    }
}

TEST(Bodies, TorqueModesSpinAsTheirUnitsSay) {
    // This comes to 0.05 kg·m², so the expected spins are 0.1, 0.005, 10 and 0.5 rad/s. That wide
    // spread is why the tolerance below is relative.
    const float inertia = 0.4f * 2 * 0.25f * 0.25f;  // solid sphere, 2 kg, r 0.25
    struct Case {
        ForceMode mode;
        float expectedSpin;
    };
    const Case cases[] = {
        {ForceMode::Force, 0.5f / inertia * kStep},
        {ForceMode::Acceleration, 0.5f * kStep},
        {ForceMode::Impulse, 0.5f / inertia},
        {ForceMode::VelocityChange, 0.5f},
    };
    for (const Case& c : cases) {
        PhysicsWorld world(weightless());
        const BodyId b = world.createBody(ball());
        world.addTorque(b, {0, 0.5f, 0}, c.mode);
        world.step(kStep);
        EXPECT_NEAR(world.angularVelocity(b).y, c.expectedSpin, c.expectedSpin * 1e-4f) << int(c.mode);
    }
}

TEST(Bodies, LinearDragDividesVelocityEachStep) {
    PhysicsWorld world(weightless());
    BodySettings s = ball();
    s.drag = 3;
    s.linearVelocity = {10, 0, 0};
    const BodyId b = world.createBody(s);
    for (int i = 0; i < 50; ++i) world.step(kStep);
    // Fifty divisions by 1.03 leave about 2.281 m/s, while exponential decay over the same half
    // second would leave about 2.231. The tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(world.linearVelocity(b).x, 10.0 / std::pow(1.0 + 3 * kStep, 50), 1e-4);
}

TEST(Bodies, DragGivesTheTerminalSpeedOfTheUsualFormula) {
    // v ← (v + a·dt) / (1 + drag·dt) settles at a / drag, for gravity and for pushes alike.
    PhysicsWorld world;
    BodySettings s = ball();
    s.drag = 2;
    const BodyId falling = world.createBody(s);
    // Moved aside so that the two balls do not start inside each other and push apart.
    s.position = {5, 0, 0};
    s.useGravity = false;
    const BodyId pushed = world.createBody(s);
    for (int i = 0; i < 1000; ++i) {
        // Renewed inside the loop because a continuous push lasts a single step.
        world.addForce(pushed, {0, 0, 12}, ForceMode::Acceleration);
        world.step(kStep);
    }
    EXPECT_NEAR(world.linearVelocity(falling).y, -9.81f / 2, 1e-3f);
    EXPECT_NEAR(world.linearVelocity(pushed).z, 12.0f / 2, 1e-3f);
}

TEST(Bodies, DragFollowsAChangeOfStepLength) {
    PhysicsWorld world(weightless());
    BodySettings s = ball();
    s.drag = 5;
    s.linearVelocity = {1, 0, 0};
    const BodyId b = world.createBody(s);
    for (int i = 0; i < 10; ++i) world.step(0.001f);
    // Ten divisions by 1.005 leave about 0.951. A drag factor still based on a 0.01 s step would
    // leave about 0.614.
    EXPECT_NEAR(world.linearVelocity(b).x, 1.0 / std::pow(1.0 + 5 * 0.001, 10), 1e-5);
}

TEST(Bodies, AngularDragDividesSpinEachStep) {
    PhysicsWorld world(weightless());
    BodySettings s = ball();
    s.angularDrag = 4;
    s.angularVelocity = {0, 6, 0};
    const BodyId b = world.createBody(s);
    for (int i = 0; i < 30; ++i) world.step(kStep);
    EXPECT_NEAR(world.angularVelocity(b).y, 6.0 / std::pow(1.0 + 4 * kStep, 30), 1e-4);
}

TEST(Bodies, KinematicBodyMovesAsToldAndPushesOthers) {
    PhysicsWorld world;
    addFloor(world);
    BodySettings k;
    k.colliders.push_back(ColliderSettings::box({0.5f, 0.5f, 0.5f}));
    k.kinematic = true;
    k.position = {0, 0.5f, 0};
    const BodyId pusher = world.createBody(k);
    BodySettings crate;
    crate.colliders.push_back(ColliderSettings::box({0.3f, 0.3f, 0.3f}));
    crate.position = {1.5f, 0.3f, 0};
    crate.material.friction = 0;
    const BodyId box = world.createBody(crate);
    for (int i = 1; i <= 200; ++i) {
        // Moving the target 0.01 m per 0.01 s step amounts to 1 m/s, and counting from 1 makes the
        // last target exactly 2 m.
        world.movePosition(pusher, {0.01f * float(i), 0.5f, 0});
        world.step(kStep);
    }
    EXPECT_NEAR(world.position(pusher).x, 2.0f, 1e-5f);
    EXPECT_NEAR(world.position(pusher).y, 0.5f, 1e-5f);  // no gravity, no reaction
    EXPECT_NEAR(world.linearVelocity(pusher).x, 1.0f, 1e-3f);
    // The pusher's face ends at 2.5 and the crate's centre sits 0.3 beyond it, at 2.8 or farther;
    // 0.05 is allowed for overlap.
    EXPECT_GT(world.position(box).x, 2.0f + 0.5f + 0.3f - 0.05f);  // shoved ahead of it

    // Turning it by moveRotation reports the spin it took.
    world.moveRotation(pusher, glm::angleAxis(0.05f, glm::vec3(0, 1, 0)));
    // The reported spin is the turn divided by the step: 0.05 rad over 0.01 s gives 5 rad/s.
    world.step(kStep);
    EXPECT_NEAR(world.angularVelocity(pusher).y, 5.0f, 1e-2f);
}

TEST(Bodies, SwitchingKinematicFreezesAndReleasesABody) {
    PhysicsWorld world;
    const BodyId b = world.createBody(ball({0, 10, 0}));
    for (int i = 0; i < 20; ++i) world.step(kStep);
    world.setKinematic(b, true);
    const float heldAt = world.position(b).y;
    for (int i = 0; i < 50; ++i) world.step(kStep);
    // Compared exactly, since a frozen body must not creep at all, even though it was falling when
    // it was switched.
    EXPECT_EQ(world.position(b).y, heldAt);
    world.setKinematic(b, false);
    EXPECT_FALSE(world.isKinematic(b));
    for (int i = 0; i < 20; ++i) world.step(kStep);
    // Twenty steps of free fall from rest cover about 0.2 m, so 0.1 shows that gravity acts again.
    EXPECT_LT(world.position(b).y, heldAt - 0.1f);
    EXPECT_NEAR(world.mass(b), 2.0f, 0);
}

TEST(Bodies, ExplosionPushesAwayAndFadesWithDistance) {
    struct Case {
        glm::vec3 at;
        float radius;
        float upwards;
        glm::vec3 expectedVelocity;
    };
    // Strength fades linearly as 1 - distance / radius. In the last case the fade still uses the
    // distance of 2 from the true centre, giving half strength; the lowered centre changes only
    // the direction. Measured from the lowered centre, the distance would be 2.83 and the push
    // weaker.
    const Case cases[] = {
        {{2, 0, 0}, 4, 0, {2.5f, 0, 0}},     // halfway out: half of 10 N·s on 2 kg
        {{0, 0, -3}, 4, 0, {0, 0, -1.25f}},  // a quarter of the force left
        {{5, 0, 0}, 4, 0, {0, 0, 0}},        // beyond the radius
        {{5, 0, 0}, 0, 0, {5, 0, 0}},        // no radius: full force anywhere
        {{2, 0, 0}, 4, 2, {2.5f * 0.70710678f, 2.5f * 0.70710678f, 0}},  // centre lowered by 2: lifted 45°
    };
    for (const Case& c : cases) {
        PhysicsWorld world(weightless());
        const BodyId b = world.createBody(ball(c.at));
        world.addExplosionForce(b, 10, glm::vec3(0), c.radius, c.upwards, ForceMode::Impulse);
        // Read without a step, because an impulse must change the velocity at once.
        const glm::vec3 v = world.linearVelocity(b);
        EXPECT_NEAR(glm::length(v - c.expectedVelocity), 0.0f, 1e-4f)
            << "at " << c.at.x << "," << c.at.y << "," << c.at.z << " got " << v.x << "," << v.y << ","
            << v.z;
    }
}

TEST(Bodies, FrictionCanBeSwitchedWhileSliding) {
    PhysicsWorld world;
    addFloor(world, 0.6f);
    BodySettings s;
    s.colliders.push_back(ColliderSettings::box({0.2f, 0.1f, 0.2f}));
    s.position = {0, 0.1f, 0};
    s.material.friction = 0;
    s.linearVelocity = {4, 0, 0};
    const BodyId skate = world.createBody(s);
    for (int i = 0; i < 100; ++i) world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(skate).x, 4.0f, 0.01f);  // frictionless: it keeps its speed
    world.setFriction(skate, 1.0f);
    // Friction 1 × 0.6 brakes at about 0.6·g: 4 m/s is gone in about 0.7 s.
    for (int i = 0; i < 50; ++i) world.step(kStep);
    const float after = world.linearVelocity(skate).x;
    // About 1.06 m/s should be left here, which pins the braking rate. The next fifty steps then
    // check that friction stops the box and does not drive it backwards.
    EXPECT_NEAR(after, 4.0f - 0.6f * 9.81f * 0.5f, 0.15f);
    for (int i = 0; i < 50; ++i) world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(skate).x, 0.0f, 0.01f);
}

TEST(Bodies, ABodyAtRestStillAnswersPushesAfterAWhile) {
    // Sleeping is off unless asked for: a body left at rest for seconds still takes forces.
    PhysicsWorld world;
    addFloor(world);
    BodySettings s;
    s.colliders.push_back(ColliderSettings::box({0.2f, 0.2f, 0.2f}));
    s.position = {0, 0.2f, 0};
    const BodyId wakingBody = world.createBody(s);
    s.position = {2, 0.2f, 0};
    s.allowSleep = true;
    const BodyId sleepy = world.createBody(s);
    for (int i = 0; i < 500; ++i) world.step(kStep);
    // The push must exceed gravity to lift the box: a net 10.19 m/s² over one step gives about 0.1
    // m/s, above the 0.05 checked. The same push must leave the sleeping body at exactly zero, so
    // a force alone does not wake it.
    world.addForce(wakingBody, {0, 20, 0}, ForceMode::Acceleration);
    world.addForce(sleepy, {0, 20, 0}, ForceMode::Acceleration);
    world.step(kStep);
    EXPECT_GT(world.linearVelocity(wakingBody).y, 0.05f);
    EXPECT_EQ(world.linearVelocity(sleepy).y, 0.0f);
}

TEST(Bodies, StaleIdsFailSafely) {
    PhysicsWorld world;
    const BodyId first = world.createBody(ball({1, 2, 3}));
    ASSERT_TRUE(world.destroyBody(first));
    EXPECT_FALSE(world.isValid(first));
    EXPECT_FALSE(world.destroyBody(first));
    // Reads through a stale id return neutral values, a zero vector and an empty tag.
    EXPECT_EQ(world.position(first), glm::vec3(0));
    EXPECT_EQ(world.tag(first), "");
    // The slot comes back under a new generation; the old id must not reach the new body.
    BodySettings s = ball({4, 5, 6});
    s.tag = "Second";
    const BodyId second = world.createBody(s);
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second.generation, first.generation);
    world.setPosition(first, {9, 9, 9});
    world.addForce(first, {100, 0, 0}, ForceMode::VelocityChange);
    world.setTag(first, "Hijacked");
    // The world has not been stepped since the second body was created, so gravity has not touched
    // it and exact comparison holds.
    EXPECT_EQ(world.position(second), glm::vec3(4, 5, 6));
    EXPECT_EQ(world.linearVelocity(second), glm::vec3(0));
    EXPECT_EQ(world.tag(second), "Second");
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_FALSE(world.isValid(BodyId{}));
}

TEST(Bodies, DisabledBodyNeitherMovesNorCollides) {
    PhysicsWorld world;
    addFloor(world);
    const BodyId b = world.createBody(ball({0, 2, 0}));
    world.setBodyEnabled(b, false);
    for (int i = 0; i < 100; ++i) world.step(kStep);
    EXPECT_EQ(world.position(b), glm::vec3(0, 2, 0));
    // The probe is far above the floor, so an empty result shows that queries skip the disabled
    // ball too.
    EXPECT_TRUE(world.overlapSphere({0, 2, 0}, 0.1f).empty());
    world.setBodyEnabled(b, true);
    for (int i = 0; i < 100; ++i) world.step(kStep);
    // The 1.75 m drop takes about 0.6 s of the second simulated, which leaves time to settle at
    // the ball's radius.
    EXPECT_NEAR(world.position(b).y, 0.25f, 0.01f);
}

TEST(Bodies, CompoundCollidersSitAtTheirOffsets) {
    // A dumbbell: two spheres 1 m either side of the centre along X; it rests on both.
    PhysicsWorld world;
    addFloor(world);
    BodySettings s;
    s.colliders.push_back(ColliderSettings::sphere(0.2f, {-1, 0, 0}));
    s.colliders.push_back(ColliderSettings::sphere(0.2f, {1, 0, 0}));
    // The quarter turn about Z lays the bar along X between the spheres. At 0.05 thick it stays
    // clear of the floor when they rest at 0.2.
    s.colliders.push_back(ColliderSettings::cylinder(
        0.05f, 2.0f, glm::vec3(0), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))));
    s.position = {0, 1, 0};
    const BodyId bell = world.createBody(s);
    for (int i = 0; i < 200; ++i) world.step(kStep);
    EXPECT_NEAR(world.position(bell).y, 0.2f, 0.01f);
    // The sphere and the end of the bar both reach this probe, yet the body is counted once. The
    // probe's lowest point is 0.15, so the floor is not counted.
    EXPECT_EQ(world.overlapSphere({1, 0.2f, 0}, 0.05f).size(), 1u);
    EXPECT_TRUE(world.overlapSphere({0, 0.2f, 0.6f}, 0.05f).empty());
}

}  // namespace
}  // namespace gb
