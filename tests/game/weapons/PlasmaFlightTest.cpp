#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "game/weapons/PlasmaLauncher.h"
#include "game/weapons/PlasmaProjectile.h"
#include "tests/game/combat/FightFixture.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

using gb::Body;
using gb::GameObject;
using gb::Scene;
using Projectile = gb::game::PlasmaProjectile;
namespace math = gb::math;

/// The collision group of the robot that fires, which its shots share.
constexpr std::uint32_t kOwnGroup = 77;

/// A launcher in an empty world (no floor, no gravity on the shot): its projectile, a muzzle at the origin
/// and the hit effect, and a robot of its own the shot must not see.
struct Range {
    gb::game::PlasmaLauncher* launcher = nullptr;
    Projectile* shot = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* hitEffect = nullptr;
    GameObject* owner = nullptr;
};

Range buildRange(Scene& s) {
    Range r;
    GameObject& holder = s.createObject("ShoulderWeapon");
    r.launcher = &holder.addComponent<gb::game::PlasmaLauncher>();
    GameObject& shot = s.createObject("Shot", &holder);
    shot.setTag("ShoulderWeaponBullet1");
    auto& body = shot.addComponent<Body>();
    body.colliders.push_back(gb::ColliderSettings::sphere(0.14f));
    body.mass = 0.5f;
    body.useGravity = false;
    body.angularDrag = 0;
    body.continuousCollision = true;
    body.collisionGroup = kOwnGroup;
    r.shot = &shot.addComponent<Projectile>();
    r.shot->launcher = r.launcher;
    shot.setActive(false);
    r.launcher->projectiles = {r.shot};
    r.muzzle = &s.createObject("Muzzle");
    r.launcher->muzzle = r.muzzle;
    r.hitEffect = &s.createObject("HitEffect", &holder);
    r.hitEffect->setActive(false);
    r.launcher->hitEffect = r.hitEffect;
    r.owner = &s.createObject("OwnRobot");
    r.shot->owner = r.owner;
    return r;
}

/// A static box of half size `half` at `at`, under `parent` when one is given, in collision group `group`.
GameObject& addBox(Scene& s, glm::vec3 at, glm::vec3 half, GameObject* parent = nullptr,
                   std::uint32_t group = 0) {
    GameObject& box = s.createObject("Box", parent);
    box.transform().setPosition(at);
    auto& body = box.addComponent<Body>();
    body.isKinematic = true;
    body.collisionGroup = group;
    body.colliders.push_back(gb::ColliderSettings::box(half));
    return box;
}

void fireAt(const Range& r, glm::vec3 aim) {
    r.launcher->targetPosition = aim;
    r.launcher->shoot();
}

glm::vec3 forwardOf(const Projectile& p) {
    return p.gameObject().transform().forward();
}

struct TurnCase {
    std::string name;
    /// Where the aim point lies seen from the muzzle, which faces +Z; degrees round the vertical.
    float bearing;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class PlasmaHomingTest : public ::testing::TestWithParam<TurnCase> {};

// A shot leaving the muzzle facing away from its aim point (the point moved round it after launch) flies
// at 20 units per second every step and turns toward the point by at most 30 degrees a step, then comes
// to it.
TEST_P(PlasmaHomingTest, TurnsAtMostThirtyDegreesAStepAtTwentyUnitsASecond) {
    const float bearing = GetParam().bearing;
    gb::test::FightFixture f;
    Range r;
    f.load([&](Scene& s) { r = buildRange(s); });
    fireAt(r, {0, 0, 50});
    const glm::vec3 aim = math::angleAxis(bearing, math::kUp) * glm::vec3(0, 0, 6);
    r.launcher->targetPosition = aim;
    glm::quat before = r.shot->gameObject().transform().rotation();
    float closest = 1e9f;
    for (int step = 0; step < 60; ++step) {
        f.steps(1);
        const glm::quat now = r.shot->gameObject().transform().rotation();
        const float turned = Projectile::angleBetween(before, now);
        EXPECT_LE(turned, 30.0f + 1e-3f) << "step " << step;
        if (step == 0) {
            EXPECT_NEAR(turned, std::min(std::abs(bearing), 30.0f), 0.05f);
        }
        EXPECT_NEAR(glm::length(r.shot->gameObject().getComponent<Body>()->velocity()), 20.0f, 1e-3f);
        before = now;
        closest = std::min(closest, glm::length(r.shot->gameObject().transform().position() - aim));
    }
    EXPECT_LT(closest, 0.3f) << "the shot comes to its aim point";
}

INSTANTIATE_TEST_SUITE_P(Plasma, PlasmaHomingTest,
                         ::testing::Values(TurnCase{"straight behind", 180.0f},
                                           TurnCase{"to the right", 90.0f}, TurnCase{"to the left", -90.0f},
                                           TurnCase{"a little off", 12.0f}),
                         gb::test::PrintedName());

// The turn itself: the goal when it is near enough, otherwise a blend of exactly the allowed angle; a
// quaternion and its negative are the same rotation, 0 degrees apart.
TEST(PlasmaHomingTest, TheTurnTowardAGoal) {
    const glm::quat start = math::euler(0, 0, 0);
    struct Case {
        float goalYaw, maxDegrees, expectedYaw;
    };
    for (const Case c : {Case{60, 30, 30}, Case{10, 30, 10}, Case{-170, 30, -30}, Case{60, 0, 0}}) {
        const glm::quat turned = Projectile::turnToward(start, math::euler(0, c.goalYaw, 0), c.maxDegrees);
        EXPECT_NEAR(Projectile::angleBetween(turned, math::euler(0, c.expectedYaw, 0)), 0.0f, 0.01f)
            << c.goalYaw << " at most " << c.maxDegrees;
    }
    const glm::quat goal = math::euler(20, 40, 0);
    EXPECT_EQ(Projectile::angleBetween(goal, -goal), 0.0f);
    EXPECT_EQ(Projectile::turnToward(-goal, goal, 30), goal);
}

bool finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// An aim point the shot is already at gives nothing to look along: the shot flies on as it faces, with no
// NaN in its rotation; an aim point on the muzzle itself sends it the way the muzzle points.
TEST(PlasmaHomingTest, AnAimPointWithNoDirectionLeavesTheFacingAlone) {
    gb::test::FightFixture f;
    Range r;
    f.load([&](Scene& s) { r = buildRange(s); });
    r.muzzle->transform().setRotation(math::euler(0, 90, 0));
    fireAt(r, r.muzzle->transform().position());
    ASSERT_TRUE(r.shot->gameObject().activeSelf());
    EXPECT_TRUE(finite(r.shot->gameObject().transform().rotation()));
    EXPECT_NEAR(glm::dot(forwardOf(*r.shot), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    r.launcher->targetPosition = {10, 0, 0};
    f.steps(3);
    const glm::quat facing = r.shot->gameObject().transform().rotation();
    r.launcher->targetPosition = r.shot->gameObject().transform().position();
    f.steps(1);
    const glm::quat after = r.shot->gameObject().transform().rotation();
    EXPECT_TRUE(finite(after));
    EXPECT_LT(Projectile::angleBetween(facing, after), 1e-3f);
    EXPECT_TRUE(finite(r.shot->gameObject().getComponent<Body>()->rotation()));
}

// A shot that meets nothing goes out after its lifetime instead of flying on for the rest of the fight.
TEST(PlasmaFlightTest, AShotThatMeetsNothingGoesOutAfterItsLifetime) {
    gb::test::FightFixture f;
    Range r;
    f.load([&](Scene& s) { r = buildRange(s); });
    fireAt(r, {0, 0, 1000});
    f.steps(490);
    EXPECT_TRUE(r.shot->gameObject().activeSelf()) << "still flying at 4.9 s";
    f.steps(15);
    EXPECT_FALSE(r.shot->gameObject().activeSelf()) << "out after 5 s";
    EXPECT_FALSE(r.hitEffect->activeSelf()) << "going out is no hit";
    // Fired again, it starts its lifetime over from the muzzle.
    fireAt(r, {0, 0, 1000});
    EXPECT_EQ(r.shot->flown(), 0.0f);
    EXPECT_LT(glm::length(r.shot->gameObject().transform().position()), 1e-4f);
}

// The shot flies through its own robot (the robot's collision group) and lands on the first thing beyond;
// the hit effect shows where it struck, on the struck box's face, not at the box's centre far behind it.
TEST(PlasmaFlightTest, PassesItsOwnRobotAndBurstsWhereItStrikes) {
    gb::test::FightFixture f;
    Range r;
    GameObject* wall = nullptr;
    f.load([&](Scene& s) {
        r = buildRange(s);
        addBox(s, {0, 0, 2}, {1, 1, 0.1f}, r.owner, kOwnGroup);
        wall = &addBox(s, {0, 0, 8}, {3, 3, 3});
    });
    fireAt(r, {0, 0, 20});
    for (int i = 0; i < 60 && r.shot->gameObject().activeSelf(); ++i) f.steps(1);
    EXPECT_FALSE(r.shot->gameObject().activeSelf()) << "it landed";
    ASSERT_TRUE(r.hitEffect->activeSelf());
    const glm::vec3 at = r.hitEffect->transform().position();
    EXPECT_NEAR(at.z, 5.0f, 0.3f) << "on the wall's near face (its centre is at z 8)";
    EXPECT_NEAR(at.x, 0.0f, 0.2f);
    EXPECT_GT(glm::length(at - wall->transform().position()), 2.5f);
}

// A collider of its own robot outside the robot's group (a piece fitted later, say) is touched but never
// spends the shot: no hit shows and the shot flies on.
TEST(PlasmaFlightTest, ItsOwnRobotNeverSpendsTheShot) {
    gb::test::FightFixture f;
    Range r;
    f.load([&](Scene& s) {
        r = buildRange(s);
        addBox(s, {0, 0, 1}, {1, 1, 0.1f}, r.owner);
    });
    fireAt(r, {0, 0, 20});
    f.steps(15);
    EXPECT_TRUE(r.shot->gameObject().activeSelf());
    EXPECT_FALSE(r.hitEffect->activeSelf());
}

// A plate a couple of centimetres thick stops the shot on the normal step and on the aiming step alike:
// at 20 units per second it moves ten times its thickness in a normal step, and still never slips through.
TEST(PlasmaFlightTest, AThinPlateStopsTheShotOnEitherStep) {
    for (float step : {0.01f, 0.001f}) {
        gb::test::FightFixture f;
        f.engine.time().setFixedDeltaTime(step);
        Range r;
        f.load([&](Scene& s) {
            r = buildRange(s);
            addBox(s, {0, 0, 3}, {1, 1, 0.01f});
        });
        fireAt(r, {0, 0, 10});
        for (int i = 0; i < 4000 && r.shot->gameObject().activeSelf(); ++i) f.steps(1);
        EXPECT_FALSE(r.shot->gameObject().activeSelf()) << "step " << step;
        EXPECT_LT(r.shot->gameObject().transform().position().z, 3.0f) << "step " << step;
        EXPECT_TRUE(r.hitEffect->activeSelf()) << "step " << step;
        EXPECT_NEAR(r.hitEffect->transform().position().z, 3.0f, 0.2f) << "step " << step;
    }
}

// The aim point is where the target stood when it was chosen: the target walking away afterwards is not
// followed, and the shot flies to the old point.
TEST(PlasmaFlightTest, ATargetThatMovesAfterBeingChosenIsNotFollowed) {
    gb::test::FightFixture f;
    Range r;
    GameObject* target = nullptr;
    f.load([&](Scene& s) {
        r = buildRange(s);
        target = &s.createObject("Target");
        target->transform().setPosition({0, 0, 10});
    });
    r.launcher->setTarget(*target);
    r.launcher->shoot();
    target->transform().setPosition({6, 0, 10});
    EXPECT_EQ(r.launcher->targetPosition, glm::vec3(0, 0, 10));
    f.steps(40);
    const glm::vec3 p = r.shot->gameObject().transform().position();
    EXPECT_NEAR(p.x, 0.0f, 0.05f) << "flying on its first line, not after the target";
    EXPECT_GT(p.z, 7.0f);
}

}  // namespace
