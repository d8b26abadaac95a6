/*
 * Runs small scenes through the engine at a fixed step and checks what physics does to them:
 * contact and trigger callbacks, transforms kept in line with bodies, joints, copies, removal,
 * overlap queries and blasts. Each test hands World a build function, which it registers and loads
 * as scene 0; the test then runs frames, looks objects up by name and compares them with values
 * worked out by hand. ContactLog records the callbacks of the object it sits on, so they can be
 * counted after the run. Each World owns its engine, so tests share no scene.
 */
#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ScenePhysics.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace gb {
namespace {

// Seconds per frame, so 100 steps make one second; step counts and fall heights below are matched
// to it.
constexpr float kStep = 0.01f;

// Writes down every contact and trigger its object hears.
struct ContactLog : ComponentOf<ContactLog> {
    struct Entry {
        std::string what;
        std::string otherTag;
        // Compared by address only; it must not be followed once the object may have been
        // destroyed.
        GameObject* other;
        float speed;
        glm::vec3 normal;
    };
    std::vector<Entry> entries;
    void onCollisionEnter(const Collision& c) override {
        entries.push_back({"enter", std::string(c.otherTag), c.other, c.relativeSpeed, c.normal});
    }
    void onCollisionExit(const Collision& c) override {
        entries.push_back({"exit", std::string(c.otherTag), c.other, c.relativeSpeed, c.normal});
    }
    void onTriggerEnter(const TriggerContact& c) override {
        entries.push_back({"trigger enter", std::string(c.otherTag), c.other, 0, glm::vec3(0)});
    }
    void onTriggerExit(const TriggerContact& c) override {
        entries.push_back({"trigger exit", std::string(c.otherTag), c.other, 0, glm::vec3(0)});
    }
};

// A scene built by `build`, run at one physics step per frame.
struct World {
    Engine engine{1, LogLevel::Warn};
    // The scene must be fully built when this returns, because tests look up, move or hide objects
    // before the first step.
    explicit World(std::function<void(Scene&)> build) {
        engine.registerScene(0, "physics", std::move(build));
        engine.loadScene(0);
    }
    Scene& scene() { return *engine.currentScene(); }
    void run(int steps) { test::runFrames(engine, steps, kStep); }
    // The result of find is dereferenced unchecked, so the name must belong to an object in the
    // scene.
    GameObject& get(const char* name) { return *scene().find(name); }
};

// A fixed floor with its top face at y = 0: the centre is at -1 and the box reaches 1 up from it.
GameObject& ground(Scene& s) {
    GameObject& g = s.createObject("Ground");
    g.setTag("Ground");
    g.transform().setPosition({0, -1, 0});
    auto& body = g.addComponent<Body>();
    body.isStatic = true;
    body.colliders.push_back(ColliderSettings::box({20, 1, 20}));
    g.addComponent<ContactLog>();
    return g;
}

// The radius is 0.5, so a ball at rest on the floor has its centre at y = 0.5. The name doubles as
// the tag, which tells the other object's log what it met.
GameObject& ball(Scene& s, const char* name, glm::vec3 at) {
    GameObject& b = s.createObject(name);
    b.setTag(name);
    b.transform().setPosition(at);
    auto& body = b.addComponent<Body>();
    body.colliders.push_back(ColliderSettings::sphere(0.5f));
    b.addComponent<ContactLog>();
    return b;
}

TEST(ScenePhysics, ADroppedBodyTellsBothObjectsWhoHitThemAndHowHard) {
    World w([](Scene& s) {
        ground(s);
        ball(s, "Ball", {0, 5.5f, 0});  // lowest point 5 m above the floor
    });
    // The 5 m fall takes sqrt(10 / 9.81), about 1.01 s or 101 steps. For the rest of the run the
    // ball lies on the floor, so the size checks below also show that a resting contact sends no
    // second enter and no exit.
    w.run(300);
    GameObject& g = w.get("Ground");
    GameObject& b = w.get("Ball");
    const auto& ballLog = b.getComponent<ContactLog>()->entries;
    const auto& groundLog = g.getComponent<ContactLog>()->entries;
    ASSERT_EQ(ballLog.size(), 1u);
    ASSERT_EQ(groundLog.size(), 1u);
    // Free fall from rest gives v = sqrt(2gh) = sqrt(98.1), about 9.90 m/s. The 1 % margin is
    // about what gravity adds in one step, 0.098 m/s.
    const float expected = std::sqrt(2 * 9.81f * 5);
    EXPECT_EQ(ballLog[0].what, "enter");
    EXPECT_EQ(ballLog[0].otherTag, "Ground");
    EXPECT_EQ(ballLog[0].other, &g);
    EXPECT_NEAR(ballLog[0].speed, expected, expected * 0.01f);
    EXPECT_GT(ballLog[0].normal.y, 0.9f);  // from the floor toward the ball
    EXPECT_EQ(groundLog[0].otherTag, "Ball");
    EXPECT_EQ(groundLog[0].other, &b);
    EXPECT_EQ(groundLog[0].speed, ballLog[0].speed);
    EXPECT_LT(groundLog[0].normal.y, -0.9f);
    // The object follows its body down to the floor.
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.01f);
}

TEST(ScenePhysics, TriggersTellBothObjectsOnEnterAndOnExit) {
    World w([](Scene& s) {
        GameObject& zone = s.createObject("Zone");
        zone.setTag("Zone");
        zone.transform().setPosition({0, 3, 0});
        auto& body = zone.addComponent<Body>();
        body.isStatic = true;
        body.isTrigger = true;
        body.colliders.push_back(ColliderSettings::box({2, 0.5f, 2}));
        zone.addComponent<ContactLog>();
        ball(s, "Ball", {0, 6, 0});
    });
    // The ball touches the zone when its centre is at y = 4, after a 2 m fall (about 0.64 s), and
    // is clear of it below y = 2, after 4 m (about 0.90 s). No floor stops it, so 1.5 s covers
    // both events.
    w.run(150);
    const auto& zoneLog = w.get("Zone").getComponent<ContactLog>()->entries;
    const auto& ballLog = w.get("Ball").getComponent<ContactLog>()->entries;
    ASSERT_EQ(zoneLog.size(), 2u);
    EXPECT_EQ(zoneLog[0].what, "trigger enter");
    EXPECT_EQ(zoneLog[0].otherTag, "Ball");
    EXPECT_EQ(zoneLog[1].what, "trigger exit");
    ASSERT_EQ(ballLog.size(), 2u);
    EXPECT_EQ(ballLog[0].otherTag, "Zone");
    EXPECT_EQ(ballLog[1].what, "trigger exit");
}

TEST(ScenePhysics, MovingTheTransformTeleportsTheBody) {
    World w([](Scene& s) {
        ground(s);
        ball(s, "Ball", {0, 0.5f, 0});
    });
    w.run(10);
    GameObject& b = w.get("Ball");
    b.transform().setPosition({4, 3, 0});
    // From rest, one step of gravity moves the ball about 9.81 * 0.01 * 0.01 = 0.001 m, so a
    // height just under 3 means that the body took the new place and went on falling from it.
    w.run(1);
    EXPECT_NEAR(b.transform().position().x, 4.0f, 1e-4f);
    EXPECT_LT(b.transform().position().y, 3.0f);  // and falls from there
    EXPECT_GT(b.transform().position().y, 2.9f);
    EXPECT_NEAR(b.getComponent<Body>()->position().x, 4.0f, 1e-4f);
}

TEST(ScenePhysics, ChildBodiesFollowInWorldSpace) {
    World w([](Scene& s) {
        ground(s);
        GameObject& root = s.createObject("Root");
        root.transform().setPosition({10, 0, 0});
        root.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        GameObject& piece = s.createObject("Piece", &root);
        // The root's quarter turn about y carries the local +z offset onto world +x, so the piece
        // starts at (11, 2.5, 0), still above the floor.
        piece.transform().setLocalPosition({0, 2.5f, 1});
        piece.addComponent<Body>().colliders.push_back(ColliderSettings::sphere(0.5f));
    });
    GameObject& piece = w.get("Piece");
    const glm::vec3 start = piece.transform().position();
    EXPECT_NEAR(start.x, 11.0f, 1e-4f);
    w.run(200);
    const glm::vec3 end = piece.transform().position();
    // A world pose written back as if it were local would be turned and shifted by the root, and x
    // and z would drift.
    EXPECT_NEAR(end.x, start.x, 1e-3f);
    EXPECT_NEAR(end.z, start.z, 1e-3f);
    EXPECT_NEAR(end.y, 0.5f, 0.01f);
}

TEST(ScenePhysics, BodiesUnderMovingBodiesLandWhereTheirBodiesAre) {
    // Bodies under one turned, scaled root, a body under a body, one under a plain object under a body, and
    // an object that gets its own body after its first child had one, with a second child after it: after
    // each step every object stands where its body is, except that first child, which is placed against
    // its parent's pose of before the step.
    const auto piece = [](Scene& s, const char* name, GameObject* parent, glm::vec3 at) -> GameObject& {
        GameObject& o = s.createObject(name, parent);
        o.transform().setLocalPosition(at);
        o.addComponent<Body>().colliders.push_back(ColliderSettings::sphere(0.2f));
        return o;
    };
    World w([&piece](Scene& s) {
        GameObject& root = s.createObject("Root");
        root.transform().setPosition({2, 10, -3});
        root.transform().setRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1, 0.2f))));
        root.transform().setLocalScale(glm::vec3(1.5f));
        GameObject& a = piece(s, "A", &root, {3, 0, 0});
        GameObject& b = piece(s, "B", &a, {0, 0, 3});
        GameObject& plain = s.createObject("Plain", &b);
        plain.transform().setLocalPosition({0, 3, 0});
        piece(s, "C", &plain, {1, 0, 0});
        piece(s, "D", &root, {-3, 0, 0});
        GameObject& late = s.createObject("Late", &root);
        late.transform().setLocalPosition({0, 0, -3});
        piece(s, "Early", &late, {0, 3, 0});
    });
    // This step puts Early's body to use before its parent Late gets one, so the child's body is
    // older than the parent's.
    w.run(1);
    GameObject& late = w.get("Late");
    late.addComponent<Body>().colliders.push_back(ColliderSettings::sphere(0.2f));
    piece(w.scene(), "After", &late, {0, -3, 0});
    const float startY = w.get("After").transform().position().y;
    for (int step = 0; step < 60; ++step) {
        w.run(1);
        for (const char* name : {"A", "B", "C", "D", "Late", "After"}) {
            GameObject& o = w.get(name);
            // Checked after each step, because a parent moved after its child would drag the child
            // along by one step's motion: about 0.06 m near the end of the run, far above this
            // margin.
            EXPECT_LT(glm::length(o.transform().position() - o.getComponent<Body>()->position()), 1e-4f)
                << name << " at step " << step;
        }
    }
    // There is no floor here, so 0.6 s of free fall is about 1.8 m. Without this check, bodies
    // that never moved would pass the loop as well.
    EXPECT_LT(w.get("After").transform().position().y, startY - 1) << "the poses compared were moving";
}

TEST(ScenePhysics, JointHoldsUntilItsBreakForceIsPassed) {
    World w([](Scene& s) {
        GameObject& lamp = s.createObject("Lamp");
        lamp.transform().setPosition({0, 3, 0});
        auto& body = lamp.addComponent<Body>();
        body.mass = 2;
        body.colliders.push_back(ColliderSettings::box({0.1f, 0.1f, 0.1f}));
        // No connectedBody is set, so the joint pins the lamp to a fixed point of the world.
        auto& joint = lamp.addComponent<ConfigurableJoint>();
        joint.anchor = {0, 0.5f, 0};  // hangs 0.5 m below its pivot
        joint.breakForce = 50;        // its weight is 19.6 N
    });
    w.run(100);
    GameObject& lamp = w.get("Lamp");
    auto* joint = lamp.getComponent<ConfigurableJoint>();
    EXPECT_FALSE(joint->isBroken());
    EXPECT_NEAR(joint->connectedAnchor.y, 3.5f, 1e-4f);  // the world pivot, computed from the anchor
    EXPECT_NEAR(lamp.transform().position().y, 3.0f, 0.01f);
    lamp.getComponent<Body>()->addForce({0, -40, 0});  // 59.6 N on the pivot for one step
    w.run(1);
    EXPECT_TRUE(joint->isBroken());
    // Half a second of free fall is about 1.23 m, enough to take the lamp from 3 to below 2 once
    // nothing holds it.
    w.run(50);
    EXPECT_LT(lamp.transform().position().y, 2.0f);
}

TEST(ScenePhysics, JointDriveTurnsTheBodyTowardTheTarget) {
    World w([](Scene& s) {
        GameObject& base = s.createObject("Base");
        auto& baseBody = base.addComponent<Body>();
        // A kinematic base yields neither to gravity nor to the joint's reaction, so the final
        // angle is the arm's alone.
        baseBody.isKinematic = true;
        baseBody.colliders.push_back(ColliderSettings::box({0.5f, 0.1f, 0.5f}));
        GameObject& arm = s.createObject("Arm");
        arm.transform().setPosition({0, 1, 0});
        auto& armBody = arm.addComponent<Body>();
        // With no weight on the arm, the drive can settle on the target instead of sagging away
        // from it.
        armBody.useGravity = false;
        armBody.colliders.push_back(ColliderSettings::box({0.05f, 0.5f, 0.05f}));
        auto& joint = arm.addComponent<ConfigurableJoint>();
        joint.connectedBody = &baseBody;
        joint.anchor = {0, -0.5f, 0};
        joint.drive = AngularDrive{5000, 100};
        // The joint takes the inverse of the turn wanted: given the inverse of +45 degrees about
        // z, the arm ends at +45.
        joint.setTargetRotation(glm::inverse(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))));
    });
    w.run(200);
    const glm::vec3 up = w.get("Arm").transform().rotation() * glm::vec3(0, 1, 0);
    // A turn by t about z takes up to (-sin t, cos t, 0), so this atan2 gives t back with its
    // sign.
    EXPECT_NEAR(glm::degrees(std::atan2(-up.x, up.y)), 45.0f, 0.5f);
}

TEST(ScenePhysics, CopiedObjectsGetTheirOwnBodiesAndJoints) {
    World w([](Scene& s) {
        ground(s);
        GameObject& proto = s.createObject("Proto");
        proto.transform().setPosition({0, 4, 0});
        GameObject& top = s.createObject("Top", &proto);
        auto& topBody = top.addComponent<Body>();
        topBody.isKinematic = true;
        topBody.colliders.push_back(ColliderSettings::sphere(0.1f));
        GameObject& bob = s.createObject("Bob", &proto);
        bob.transform().setLocalPosition({0, -1, 0});
        bob.addComponent<Body>().colliders.push_back(ColliderSettings::sphere(0.2f));
        bob.addComponent<ConfigurableJoint>().connectedBody = &topBody;
    });
    Scene& s = w.scene();
    GameObject& copy = s.instantiate(w.get("Proto"), glm::vec3(5, 4, 0), glm::quat(1, 0, 0, 0));
    w.run(100);
    auto* copyJoint = copy.findChild("Bob")->getComponent<ConfigurableJoint>();
    // The pointer to a body inside the copied tree must lead to the copy's own Top. Copied as it
    // stands, it would tie the new Bob to the old Top, 5 m away.
    EXPECT_EQ(copyJoint->connectedBody, copy.findChild("Top")->getComponent<Body>());
    EXPECT_NE(copy.findChild("Bob")->getComponent<Body>()->body(), w.get("Bob").getComponent<Body>()->body());
    // Both pendulums still hang from their own tops.
    EXPECT_NEAR(copy.findChild("Bob")->transform().position().x, 5.0f, 1e-3f);
    // Bob starts 1 m below a root at y = 4; unheld, it would reach the floor within this one
    // second.
    EXPECT_NEAR(copy.findChild("Bob")->transform().position().y, 3.0f, 0.01f);
    EXPECT_NEAR(w.get("Bob").transform().position().x, 0.0f, 1e-3f);
    // The ground, plus Top and Bob in each of the two trees: 1 + 2 + 2.
    EXPECT_EQ(ScenePhysics::of(s)->world().bodyCount(), 5u);
}

TEST(ScenePhysics, HiddenAndRemovedObjectsLeaveTheWorld) {
    World w([](Scene& s) {
        ground(s);
        ball(s, "Ball", {0, 2, 0});
    });
    GameObject& b = w.get("Ball");
    b.setActive(false);
    // A ball still simulated would fall about 1.2 m in these 50 steps.
    w.run(50);
    EXPECT_NEAR(b.transform().position().y, 2.0f, 1e-6f);  // held where it was while hidden
    b.setActive(true);
    w.run(100);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.01f);
    PhysicsWorld& world = ScenePhysics::of(w.scene())->world();
    // Showing the ball again must leave it with one body, not a new one beside the old.
    EXPECT_EQ(world.bodyCount(), 2u);
    w.scene().destroy(b);
    w.run(1);
    EXPECT_EQ(world.bodyCount(), 1u);
}

TEST(ScenePhysics, OverlapSphereNamesTheComponents) {
    World w([](Scene& s) {
        ground(s);
        ball(s, "Near", {0, 0.5f, 0});
        ball(s, "Far", {6, 0.5f, 0});
    });
    w.run(1);
    // The sphere reaches down to y = 0.9, so it dips 0.1 m into Near, whose top is at y = 1, and
    // misses the floor at y = 0.
    const auto found = ScenePhysics::of(w.scene())->overlapSphere({0, 1.5f, 0}, 0.6f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), &w.get("Near"));
}

// A blast pushes the moving bodies in its reach away from its centre; given a tree, only the bodies in that
// tree, so one robot's wreck can fly apart while whoever stands beside it stays put.
TEST(ScenePhysics, ABlastPushesTheMovingBodiesInReachOrOnlyThoseOfOneTree) {
    struct Case {
        const char* within;  // nullptr: every body
        std::vector<std::string> pushed;
    };
    for (const Case& c : {Case{nullptr, {"Piece", "Bystander"}}, Case{"Wreck", {"Piece"}}}) {
        World w([](Scene& s) {
            GameObject& wreck = s.createObject("Wreck");
            const auto body = [&](const char* name, glm::vec3 at, GameObject* parent) -> Body& {
                GameObject& o = s.createObject(name, parent);
                o.transform().setPosition(at);
                auto& rb = o.addComponent<Body>();
                // Without gravity, a body the blast passes over keeps a velocity of exactly zero,
                // which the equality check below relies on.
                rb.useGravity = false;
                rb.colliders.push_back(ColliderSettings::sphere(0.3f));
                return rb;
            };
            body("Piece", {1, 0, 0}, &wreck);
            // Held and Wall are as close to the centre as Piece, so it is their kind and not their
            // distance that spares them.
            body("Held", {0, 0, 1}, &wreck).isKinematic = true;
            body("Wall", {0, 0, -1}, &wreck).isStatic = true;
            // At 6 m it is twice as far out as the blast's reach of 3.
            body("Distant", {6, 0, 0}, &wreck);
            body("Bystander", {-1, 0, 0}, nullptr);
        });
        w.run(1);
        const GameObject* within = c.within ? &w.get(c.within) : nullptr;
        const auto reached =
            ScenePhysics::of(w.scene())->explode({0, 0, 0}, 10, 3, 0, ForceMode::Impulse, within);
        std::vector<std::string> names;
        for (const Body* rb : reached) names.push_back(rb->gameObject().name());
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                  std::set<std::string>(c.pushed.begin(), c.pushed.end()))
            << (c.within ? c.within : "every body");
        for (const char* name : {"Piece", "Held", "Distant", "Bystander"}) {
            const bool expected = std::find(c.pushed.begin(), c.pushed.end(), name) != c.pushed.end();
            auto* rb = w.get(name).getComponent<Body>();
            // The blast is centred on the origin, so a body's position is also its direction away
            // from it. No step runs in between, so the push must show in the velocity at once.
            const glm::vec3 away = glm::normalize(rb->position());
            if (expected)
                EXPECT_GT(glm::dot(rb->velocity(), away), 1.0f) << name << " flies away from the blast";
            else
                EXPECT_EQ(glm::length(rb->velocity()), 0.0f) << name << " stays put";
        }
    }
}

}  // namespace
}  // namespace gb
