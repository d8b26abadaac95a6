/*
 * Builds small PhysicsWorld scenes, steps them at a fixed rate and checks the contact events
 * reported, along with where the bodies end up. The event list is read after each step because it
 * describes that step alone; stepUntil stops at the first event of interest, while longer tests
 * loop and tally. Where a test checks the order of a pair, a is the body created earlier. The
 * overlap test at the end queries freshly placed bodies without stepping.
 */
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gb {
namespace {

// Seconds per step. Gravity adds 9.81 * 0.01, about 0.1 m/s, in one step, which sets the scale of
// the speed tolerances.
constexpr float kStep = 0.01f;

// Box sizes are half extents, so a half height of 1 centred at y = -1 puts the top face at y = 0.
// Zero mass makes the body immovable.
BodyId addGround(PhysicsWorld& world) {
    BodySettings g;
    g.colliders.push_back(ColliderSettings::box({50, 1, 50}));
    g.mass = 0;
    g.position = {0, -1, 0};
    g.tag = "Ground";
    return world.createBody(g);
}

BodyId addSphere(PhysicsWorld& world, glm::vec3 at, float radius = 0.5f, float mass = 1) {
    BodySettings s;
    s.colliders.push_back(ColliderSettings::sphere(radius));
    s.mass = mass;
    s.position = at;
    s.angularDrag = 0;
    return world.createBody(s);
}

std::vector<ContactEvent> eventsOfKind(const std::vector<ContactEvent>& all, ContactEvent::Kind kind) {
    std::vector<ContactEvent> out;
    for (const auto& e : all)
        if (e.kind == kind) out.push_back(e);
    return out;
}

// Runs until the first event of `kind` (or the step limit) and returns the events of that step.
std::vector<ContactEvent> stepUntil(PhysicsWorld& world, ContactEvent::Kind kind, int maxSteps) {
    // An empty result means the step limit ran out, so callers assert the size before they index
    // into it.
    for (int i = 0; i < maxSteps; ++i) {
        world.step(kStep);
        auto found = eventsOfKind(world.events(), kind);
        if (!found.empty()) return found;
    }
    return {};
}

struct DropCase {
    const char* shape;
    float height;  // fall of the lowest point before it meets the floor, m
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.shape << " from " << c.height << " m";
}

class DropImpact : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropImpact, EnterReportsTheFallSpeedWithinOnePercent) {
    const DropCase c = GetParam();
    PhysicsWorld world;
    const BodyId ground = addGround(world);
    BodySettings s;
    s.mass = 1;
    s.angularDrag = 0;
    float lowest = 0;
    // Compares text, since == on two const char* would compare addresses. Any other name becomes a
    // capsule, whose 1.0 is its full height including the caps, hence lowest = 0.5.
    if (std::string(c.shape) == "sphere") {
        s.colliders.push_back(ColliderSettings::sphere(0.5f));
        lowest = 0.5f;
    } else if (std::string(c.shape) == "box") {
        s.colliders.push_back(ColliderSettings::box({0.3f, 0.2f, 0.3f}));
        lowest = 0.2f;
    } else {
        s.colliders.push_back(ColliderSettings::capsule(0.25f, 1.0f));
        lowest = 0.5f;
    }
    // Adding the distance from centre to underside makes the gap to the floor equal the case's
    // height: the box from 12 m starts with its centre at 12.2.
    s.position = {0, c.height + lowest, 0};
    const BodyId body = world.createBody(s);

    const auto enters = stepUntil(world, ContactEvent::Kind::CollisionEnter, 1000);
    ASSERT_EQ(enters.size(), 1u);
    // Free fall from rest gives v = sqrt(2gh): 5 m gives about 9.90 m/s with a tolerance of 0.099,
    // roughly one step of gravity. The event must carry the approach speed, not the speed left
    // after the contact is solved.
    const float expected = std::sqrt(2 * 9.81f * c.height);
    EXPECT_NEAR(enters[0].relativeSpeed, expected, expected * 0.01f) << c.shape << " from " << c.height;
    EXPECT_TRUE((enters[0].a == body && enters[0].b == ground) ||
                (enters[0].a == ground && enters[0].b == body));
    // The normal points from b toward a; the body sits above the ground.
    const float up = enters[0].a == body ? enters[0].normal.y : -enters[0].normal.y;
    EXPECT_GT(up, 0.9f);
    // The point lies between the surfaces, which may overlap by up to one step of travel.
    EXPECT_NEAR(enters[0].point.y, 0.0f, expected * kStep);
}

INSTANTIATE_TEST_SUITE_P(Heights, DropImpact,
                         ::testing::Values(DropCase{"sphere", 5}, DropCase{"sphere", 10},
                                           DropCase{"sphere", 20}, DropCase{"box", 5}, DropCase{"box", 12},
                                           DropCase{"capsule", 8}),
                         test::PrintedName());

// Without gravity the balls keep their speeds of 7 and 5 until they meet. The surfaces start 5 m
// apart and close at 12 m/s, so they touch after about 42 of the 200 steps. The normal runs from
// the right ball to the left one, hence x = -1.
TEST(Contacts, HeadOnImpactReportsTheSumOfTheSpeeds) {
    PhysicsWorld world({glm::vec3(0), 10});
    BodySettings s;
    s.colliders.push_back(ColliderSettings::sphere(0.5f));
    s.angularDrag = 0;
    s.position = {-3, 0, 0};
    s.linearVelocity = {7, 0, 0};
    const BodyId left = world.createBody(s);
    s.position = {3, 0, 0};
    s.linearVelocity = {-5, 0, 0};
    const BodyId right = world.createBody(s);
    const auto enters = stepUntil(world, ContactEvent::Kind::CollisionEnter, 200);
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_FLOAT_EQ(enters[0].relativeSpeed, 12.0f);
    EXPECT_EQ(enters[0].a, left);
    EXPECT_EQ(enters[0].b, right);
    EXPECT_NEAR(enters[0].normal.x, -1.0f, 1e-3f);
}

// The 2.5 m fall takes about 0.71 s, which leaves over 420 of the 500 steps after landing. A
// contact that flickered at rest would show up as extra enters or exits.
TEST(Contacts, ARestingBodyEntersOnceAndNeverExits) {
    PhysicsWorld world;
    addGround(world);
    addSphere(world, {0, 3, 0});
    int enters = 0, exits = 0;
    for (int i = 0; i < 500; ++i) {
        world.step(kStep);
        enters += int(eventsOfKind(world.events(), ContactEvent::Kind::CollisionEnter).size());
        exits += int(eventsOfKind(world.events(), ContactEvent::Kind::CollisionExit).size());
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
}

TEST(Contacts, EachBounceIsOneEnterAndOneExit) {
    PhysicsWorld world;
    BodySettings g;
    g.colliders.push_back(ColliderSettings::box({50, 1, 50}));
    g.mass = 0;
    g.position = {0, -1, 0};
    g.material = {0.5f, 1.0f};
    world.createBody(g);
    BodySettings s;
    s.colliders.push_back(ColliderSettings::sphere(0.5f));
    s.position = {0, 3.5f, 0};
    s.material = {0.5f, 0.7f};
    s.angularDrag = 0;
    const BodyId ball = world.createBody(s);

    std::vector<ContactEvent> seen;
    for (int i = 0; i < 400; ++i) {
        world.step(kStep);
        for (const auto& e : world.events()) seen.push_back(e);
    }
    // Landings and take-offs alternate, starting with a landing, and each landing is slower than the last.
    ASSERT_GE(seen.size(), 4u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto expected =
            i % 2 == 0 ? ContactEvent::Kind::CollisionEnter : ContactEvent::Kind::CollisionExit;
        EXPECT_EQ(seen[i].kind, expected) << "event " << i;
    }
    EXPECT_NEAR(seen[0].relativeSpeed, std::sqrt(2 * 9.81f * 3.0f), 0.08f);
    // Index 1 is the take-off, so index 2 is the second landing. The first fall of 3 m lands at
    // about 7.67 m/s, so this one must lie between roughly 4.6 and 6.1.
    EXPECT_LT(seen[2].relativeSpeed, seen[0].relativeSpeed * 0.8f);
    EXPECT_GT(seen[2].relativeSpeed, seen[0].relativeSpeed * 0.6f);
    (void)ball;
}

// The zone spans y = 3.5 to 4.5, so a ball of radius 0.25 enters with its centre at 4.75 and
// leaves at 3.25. The trigger raises its own event kinds and does not push, so the one collision
// comes from the floor.
TEST(Contacts, TriggerReportsOneEnterAndOneExitAndLetsTheBodyThrough) {
    PhysicsWorld world;
    addGround(world);
    BodySettings t;
    t.colliders.push_back(ColliderSettings::box({1, 0.5f, 1}));
    t.mass = 0;
    t.trigger = true;
    t.position = {0, 4, 0};
    const BodyId zone = world.createBody(t);
    const BodyId ball = addSphere(world, {0, 8, 0}, 0.25f);

    int triggerEnters = 0, triggerExits = 0, collisions = 0;
    for (int i = 0; i < 300; ++i) {
        world.step(kStep);
        for (const auto& e : world.events()) {
            if (e.kind == ContactEvent::Kind::TriggerEnter) ++triggerEnters;
            if (e.kind == ContactEvent::Kind::TriggerExit) ++triggerExits;
            if (e.kind == ContactEvent::Kind::CollisionEnter) {
                ++collisions;
                EXPECT_FALSE(e.a == zone || e.b == zone);
            }
        }
    }
    EXPECT_EQ(triggerEnters, 1);
    EXPECT_EQ(triggerExits, 1);
    EXPECT_EQ(collisions, 1);  // the floor below the trigger
    EXPECT_NEAR(world.position(ball).y, 0.25f, 0.02f);
}

// The box overlaps the sphere while its centre is between about x = -1.2 and 1.2, the radius of 1
// plus the half width of 0.2. At 0.1 m a step from -3 that means an enter near step 18 and an exit
// near step 42.
TEST(Contacts, KinematicBodyEntersAStaticTrigger) {
    PhysicsWorld world;
    BodySettings t;
    t.colliders.push_back(ColliderSettings::sphere(1));
    t.mass = 0;
    t.trigger = true;
    const BodyId zone = world.createBody(t);
    BodySettings k;
    k.colliders.push_back(ColliderSettings::box({0.2f, 0.2f, 0.2f}));
    k.kinematic = true;
    k.position = {-3, 0, 0};
    const BodyId mover = world.createBody(k);
    int enters = 0, exits = 0;
    for (int i = 0; i < 60; ++i) {
        // The target is set before the step that carries it out, and computed from i rather than
        // summed, so rounding errors do not build up.
        world.movePosition(mover, {-3 + 0.1f * float(i + 1), 0, 0});
        world.step(kStep);
        for (const auto& e : world.events()) {
            EXPECT_TRUE(e.a == zone || e.b == zone);
            enters += e.kind == ContactEvent::Kind::TriggerEnter;
            exits += e.kind == ContactEvent::Kind::TriggerExit;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

// Two balls fall toward identical shelves and one pair is ignored; the other pair is the control
// that shows a shelf does stop a ball. Shelf tops are at y = 2.1, so a ball rests there at 2.4.
TEST(Contacts, IgnoredPairPassesThroughAndReportsNothing) {
    PhysicsWorld world;
    const BodyId ground = addGround(world);
    BodySettings plate;
    plate.colliders.push_back(ColliderSettings::box({1, 0.1f, 1}));
    plate.mass = 0;
    plate.position = {0, 2, 0};
    const BodyId shelf = world.createBody(plate);
    const BodyId ball = addSphere(world, {0, 4, 0}, 0.3f);
    const BodyId other = addSphere(world, {3, 4, 0}, 0.3f);
    plate.position = {3, 2, 0};
    const BodyId otherShelf = world.createBody(plate);
    world.ignoreCollision(ball, shelf);
    EXPECT_TRUE(world.collisionIgnored(shelf, ball));

    std::vector<std::pair<BodyId, BodyId>> enters;
    for (int i = 0; i < 300; ++i) {
        world.step(kStep);
        for (const auto& e : world.events())
            if (e.kind == ContactEvent::Kind::CollisionEnter) enters.emplace_back(e.a, e.b);
    }
    EXPECT_NEAR(world.position(ball).y, 0.3f, 0.02f);   // fell through the shelf onto the ground
    EXPECT_NEAR(world.position(other).y, 2.4f, 0.02f);  // the other ball stays on its shelf
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_EQ(enters[0], std::make_pair(other, otherShelf));  // the shorter fall lands first
    EXPECT_EQ(enters[1], std::make_pair(ground, ball));
}

TEST(Contacts, IgnoringATouchingPairDropsItAndUnignoringRestoresIt) {
    PhysicsWorld world;
    const BodyId ground = addGround(world);
    const BodyId ball = addSphere(world, {0, 0.5f, 0});
    for (int i = 0; i < 20; ++i) world.step(kStep);
    world.ignoreCollision(ball, ground);
    // With the pair ignored, gravity would pull the ball down into the floor. It has to stay at
    // the surface so that restoring the pair finds the two still touching.
    world.setUseGravity(ball, false);
    for (int i = 0; i < 5; ++i) {
        world.step(kStep);
        EXPECT_TRUE(world.events().empty());
    }
    world.ignoreCollision(ball, ground, false);
    world.step(kStep);
    ASSERT_EQ(world.events().size(), 1u);
    EXPECT_EQ(world.events()[0].kind, ContactEvent::Kind::CollisionEnter);
}

// The boxes start overlapped, the lower spanning y = 0 to 1 and the upper 0.7 to 1.7. If they
// collided, the upper would end near 1.5; sharing a group, it drops to 0.5. The ground is given no
// group and still stops it.
TEST(Contacts, SharedCollisionGroupNeverCollides) {
    PhysicsWorld world;
    addGround(world);
    BodySettings s;
    s.colliders.push_back(ColliderSettings::box({0.5f, 0.5f, 0.5f}));
    s.collisionGroup = 7;
    s.position = {0, 0.5f, 0};
    world.createBody(s);
    s.position = {0, 1.2f, 0};
    const BodyId upper = world.createBody(s);
    for (int i = 0; i < 200; ++i) world.step(kStep);
    EXPECT_NEAR(world.position(upper).y, 0.5f, 0.02f);  // sank into its partner and rests on the floor
}

TEST(Contacts, DestroyedBodyLeavesWithoutAnExit) {
    PhysicsWorld world;
    addGround(world);
    const BodyId ball = addSphere(world, {0, 0.5f, 0});
    world.step(kStep);
    // The ball starts exactly touching the floor, so the first step reports its enter. The silence
    // afterwards then concerns a contact that really existed.
    ASSERT_EQ(world.events().size(), 1u);
    world.destroyBody(ball);
    for (int i = 0; i < 5; ++i) {
        world.step(kStep);
        EXPECT_TRUE(world.events().empty());
    }
}

TEST(Contacts, FastBodyWithContinuousCollisionStopsAtAThinWallAndReportsItsSpeed) {
    PhysicsWorld world({glm::vec3(0), 10});
    BodySettings wall;
    wall.colliders.push_back(ColliderSettings::box({0.02f, 2, 2}));
    wall.mass = 0;
    const BodyId w = world.createBody(wall);
    BodySettings fist;
    fist.colliders.push_back(ColliderSettings::box({0.04f, 0.04f, 0.04f}));
    // Placed so that checking once a step would miss the wall: the centre goes from -1.03 to -0.43
    // to 0.17, where the fist spans 0.13 to 0.21, already beyond the wall's far face at 0.02.
    fist.position = {-1.03f, 0, 0};
    fist.linearVelocity = {60, 0, 0};  // 0.6 m per step, far more than the fist and the wall together
    fist.continuousCollision = true;
    const BodyId f = world.createBody(fist);
    const auto enters = stepUntil(world, ContactEvent::Kind::CollisionEnter, 20);
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_TRUE(enters[0].a == w && enters[0].b == f);
    EXPECT_NEAR(enters[0].relativeSpeed, 60.0f, 0.01f);
    for (int i = 0; i < 10; ++i) world.step(kStep);
    EXPECT_LT(world.position(f).x, 0.0f);
}

// Vectors compare element by element, so the expected lists also fix the order of the results,
// which is creation order: ground, balls, zone.
TEST(Contacts, OverlapSphereFindsWhatTouchesIt) {
    PhysicsWorld world({glm::vec3(0), 10});
    const BodyId ground = addGround(world);  // top face at y = 0
    std::vector<BodyId> balls;
    for (int i = 0; i < 5; ++i) balls.push_back(addSphere(world, {float(i) * 2.0f, 1.0f, 0}, 0.5f));
    BodySettings t;
    t.colliders.push_back(ColliderSettings::box({0.5f, 0.5f, 0.5f}));
    t.mass = 0;
    t.trigger = true;
    t.position = {0, 1, 3};
    const BodyId zone = world.createBody(t);

    struct Query {
        glm::vec3 center;
        float radius;
        bool triggers;
        std::vector<BodyId> expected;
    };
    // In the second query both ball centres are 1 m away and 0.6 + 0.5 = 1.1 reaches them; in the
    // third, 0.45 + 0.5 = 0.95 does not. In the sixth, ball 0 is 1.58 m away against a reach of
    // 1.6, and the zone's near face is 1 m away.
    const std::vector<Query> queries = {
        {{0, 1, 0}, 0.1f, true, {balls[0]}},
        {{1, 1, 0}, 0.6f, true, {balls[0], balls[1]}},   // touches 0 and 1, not their neighbours
        {{1, 1, 0}, 0.45f, true, {}},                    // falls short of both
        {{4, 3, 0}, 1.6f, true, {balls[2]}},             // reaches the top of ball 2 only
        {{4, 0.5f, 0}, 1.0f, true, {ground, balls[2]}},  // dips into the floor
        {{0, 1.5f, 1.5f}, 1.1f, true, {balls[0], zone}},
        {{0, 1.5f, 1.5f}, 1.1f, false, {balls[0]}},  // triggers left out when asked
    };
    for (const auto& q : queries) {
        EXPECT_EQ(world.overlapSphere(q.center, q.radius, q.triggers), q.expected)
            << "sphere at " << q.center.x << "," << q.center.y << "," << q.center.z << " r " << q.radius;
    }
}

}  // namespace
}  // namespace gb
