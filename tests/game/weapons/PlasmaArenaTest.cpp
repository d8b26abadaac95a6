#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Button.h"
#include "game/levels/VictoryTracker.h"
#include "game/robot/RobotAssembly.h"
#include "game/weapons/PlasmaProjectile.h"
#include "tests/game/weapons/PlasmaArena.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

using gb::Body;
using gb::GameObject;
using gb::test::PlasmaArena;
namespace game = gb::game;

float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

/// The standing enemy nearest to the player's robot, and its distance.
std::pair<game::Enemy*, float> nearestEnemy(PlasmaArena& a) {
    game::Enemy* nearest = nullptr;
    float best = 1e9f;
    const glm::vec3 me = a.playerBody()->pelvis()->position();
    for (game::Enemy* e : a.standingEnemies()) {
        const float d = flatDistance(e->pelvisTransform->transform().position(), me);
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    return {nearest, best};
}

void pressKey(PlasmaArena& a, gb::Key key) {
    a.app->input().keyEvent(key, true);
    a.frame();
    a.app->input().keyEvent(key, false);
    a.frame();
}

void destroy(game::EnemyHealth& hp) {
    for (int i = 0; i < 1000 && !hp.isDestroyed; ++i) hp.takeHit(100, "PlayerHand12");
    ASSERT_TRUE(hp.isDestroyed);
}

struct FittedCase {
    std::string name;
    std::optional<int> stored;
    bool fitted;
};

void PrintTo(const FittedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlasmaFittedTest : public ::testing::TestWithParam<FittedCase> {};

// The PLASMA button and the weapon on the shoulder come only with a model of the list: nothing stored, or a
// number that is no model, shows neither, and the desktop shortcut then aims nothing.
TEST_P(PlasmaFittedTest, TheButtonAndTheWeaponShowOnlyForAModelOfTheList) {
    const FittedCase& c = GetParam();
    PlasmaArena a(1, {c.stored, 4});
    const auto* assembly = a.playerBody()->gameObject().getComponent<game::RobotAssembly>();
    ASSERT_NE(assembly, nullptr);
    ASSERT_EQ(assembly->shoulderWeapons.size(), 5u);
    ASSERT_NE(a.plasmaButton(), nullptr);
    EXPECT_EQ(a.plasmaButton()->activeSelf(), c.fitted);
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(assembly->shoulderWeapons[std::size_t(m)]->activeSelf(),
                  c.fitted && m == c.stored.value_or(-1))
            << "model " << m;
    if (c.fitted) {
        // The fitted model's own shot, from the muzzle on that model.
        const int m = *c.stored;
        ASSERT_NE(a.launcher()->projectile, nullptr);
        EXPECT_EQ(a.launcher()->projectile->gameObject().tag(),
                  "ShoulderWeaponBullet" + std::to_string(m + 1));
        ASSERT_NE(a.launcher()->muzzle.get(), nullptr);
        EXPECT_EQ(a.launcher()->muzzle->parent(), assembly->shoulderWeapons[std::size_t(m)]);
    }
    a.skipEntry();
    a.aiming()->charge = 1;
    a.run(0.1);
    pressKey(a, gb::Key::F);
    EXPECT_EQ(a.aimingFlag(), c.fitted);
}

INSTANTIATE_TEST_SUITE_P(Plasma, PlasmaFittedTest,
                         ::testing::Values(FittedCase{"nothing stored", std::nullopt, false},
                                           FittedCase{"model 0", 0, true}, FittedCase{"model 2", 2, true},
                                           FittedCase{"model 4", 4, true},
                                           FittedCase{"model 5, beyond the list", 5, false},
                                           FittedCase{"model -1", -1, false}),
                         gb::test::PrintedName());

/// Seconds of physics time from the arena's start until the PLASMA button enables.
double secondsToCharge(int upgrades) {
    PlasmaArena a(1, {0, upgrades});
    const double start = a.now();
    auto* button = a.plasmaButton()->getComponent<gb::ui::Button>();
    if (!a.runUntil([&] { return button->interactable; }, 10)) return -1;
    return a.now() - start;
}

// The upgrade row of the fitted model sets the recharge in the fight: model 0 takes 1 / 0.3 s without an
// upgrade and 1 / 0.7 s with all four bought.
TEST(PlasmaArenaTest, TheUpgradeRowSetsTheRechargeInTheFight) {
    EXPECT_NEAR(secondsToCharge(0), 1 / 0.3, 0.05);
    EXPECT_NEAR(secondsToCharge(4), 1 / 0.7, 0.05);
}

// The whole shot in the real arena: charged, the PLASMA button slows the fight and shows a marker on every
// robot still standing (none on a wreck); tapping the nearest robot's marker fires from the shoulder
// weapon's muzzle, puts normal time back, and the shot lands on that robot and takes health from it.
TEST(PlasmaArenaTest, ChargeAimTapAMarkerAndTheShotHurtsThatRobot) {
    PlasmaArena a(4, {0, 4});
    a.skipEntry();
    ASSERT_TRUE(a.runUntil([&] { return a.standingEnemies().size() == 3; }, 5));
    game::EnemyHealth& fallen = *a.standingEnemies().back()->health;
    ASSERT_TRUE(a.runUntil(
        [&] {
            const auto [enemy, d] = nearestEnemy(a);
            return enemy && enemy->health != &fallen && d > 3 && d < 8 && a.aiming()->isCharged();
        },
        30))
        << "no robot came within range";
    destroy(fallen);
    a.frame();
    game::Enemy* target = nearestEnemy(a).first;
    GameObject* fightControls = a.scene().find("FightScreen");

    a.tap(*a.plasmaButton());
    ASSERT_TRUE(a.aimingFlag());
    EXPECT_FLOAT_EQ(a.engine().time().timeScale(), 0.05f);
    EXPECT_FLOAT_EQ(a.engine().time().fixedDeltaTime(), 0.001f);
    EXPECT_FALSE(fightControls->activeSelf());
    EXPECT_TRUE(a.scene().find("ShoulderWeaponPanel")->activeSelf());
    ASSERT_TRUE(a.runUntil(
        [&] {
            return target->shoulderWeaponTargetPanel &&
                   target->shoulderWeaponTargetPanel->activeInHierarchy();
        },
        1));
    a.frame();
    for (game::Enemy* e : a.enemies()) {
        const bool standing = !e->health->isDestroyed;
        const GameObject* mark = e->shoulderWeaponTargetPanel.get();
        EXPECT_EQ(mark && mark->activeInHierarchy(), standing)
            << (standing ? "a standing robot" : "the wreck");
    }

    const float hpBefore = target->health->hp;
    const int dealtBefore = a.engine().values().get<game::FightStats>().hitsDealt;
    a.tap(*target->shoulderWeaponTargetPanel.get());
    EXPECT_FALSE(a.aimingFlag());
    EXPECT_FLOAT_EQ(a.engine().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(a.engine().time().fixedDeltaTime(), 0.01f);
    EXPECT_TRUE(fightControls->activeSelf());
    EXPECT_EQ(a.engine().values().get<game::FightStats>().plasmaShots, 1);
    game::PlasmaProjectile* shot = a.launcher()->projectile;
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->gameObject().tag(), "ShoulderWeaponBullet1");
    const GameObject* muzzle = a.launcher()->muzzle.get();
    ASSERT_NE(muzzle, nullptr);
    const auto* assembly = a.playerBody()->gameObject().getComponent<game::RobotAssembly>();
    EXPECT_EQ(muzzle->parent(), assembly->shoulderWeapons[0]) << "the muzzle rides on the fitted weapon";
    a.run(0.1);
    for (game::Enemy* e : a.enemies())
        EXPECT_FALSE(e->shoulderWeaponTargetPanel && e->shoulderWeaponTargetPanel->activeInHierarchy());

    ASSERT_TRUE(a.runUntil([&] { return !shot->gameObject().activeSelf(); }, 2)) << "the shot never landed";
    EXPECT_LT(target->health->hp, hpBefore) << "the shot takes health from the robot it was fired at";
    EXPECT_GT(a.engine().values().get<game::FightStats>().hitsDealt, dealtBefore);
    EXPECT_TRUE(a.launcher()->hitEffect->activeSelf());
    EXPECT_LT(
        glm::length(a.launcher()->hitEffect->transform().position() -
                    target->health->gameObject().getComponent<game::RobotBody>()->piece("head")->position()),
        0.8f)
        << "the burst shows where the shot struck";
}

// On the desktop the F key aims and, pressed again on the aiming panel, lets go without firing: normal
// time, the controls back, and the charge kept for the next aim.
TEST(PlasmaArenaTest, TheKeyAimsAndLetsGo) {
    PlasmaArena a(4, {0, 4});
    a.skipEntry();
    ASSERT_TRUE(a.runUntil([&] { return a.aiming()->isCharged(); }, 5));
    pressKey(a, gb::Key::F);
    ASSERT_TRUE(a.aimingFlag());
    pressKey(a, gb::Key::F);
    EXPECT_FALSE(a.aimingFlag());
    EXPECT_FLOAT_EQ(a.engine().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(a.engine().time().fixedDeltaTime(), 0.01f);
    EXPECT_TRUE(a.scene().find("FightScreen")->activeSelf());
    EXPECT_FALSE(a.scene().find("ShoulderWeaponPanel")->activeSelf());
    EXPECT_TRUE(a.aiming()->isCharged());
    EXPECT_EQ(a.engine().values().get<game::FightStats>().plasmaShots, 0);
}

// The back key while aiming leaves for the garage in normal time, and an arena started while something
// left the game slowed and aiming starts in normal time.
TEST(PlasmaArenaTest, LeavingAndStartingAnArenaPutNormalTimeBack) {
    PlasmaArena a(4, {0, 4});
    a.skipEntry();
    ASSERT_TRUE(a.runUntil([&] { return a.aiming()->isCharged(); }, 5));
    pressKey(a, gb::Key::F);
    ASSERT_TRUE(a.aimingFlag());
    a.app->input().keyEvent(gb::Key::Escape, true);
    ASSERT_TRUE(a.runUntil([&] { return a.scene().name() == "garage"; }, 2));
    a.app->input().keyEvent(gb::Key::Escape, false);
    EXPECT_FALSE(a.aimingFlag());
    EXPECT_FLOAT_EQ(a.engine().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(a.engine().time().fixedDeltaTime(), 0.01f);

    a.engine().time().setTimeScale(0.05f);
    a.engine().time().setFixedDeltaTime(0.001f);
    a.engine().values().get<game::ShoulderWeaponFlags>().isShoulderWeapon = true;
    a.engine().loadScene(a.engine().sceneIndexOf("arena1"));
    a.frame();
    ASSERT_EQ(a.scene().name(), "arena1");
    EXPECT_FALSE(a.aimingFlag());
    EXPECT_FLOAT_EQ(a.engine().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(a.engine().time().fixedDeltaTime(), 0.01f);
}

// The last robot falling while the player aims (a trap, a shot still in flight) wins the fight: the victory
// ends the slow motion, and the aiming panel gives the controls back.
TEST(PlasmaArenaTest, AVictoryWhileAimingEndsTheAim) {
    PlasmaArena a(1, {0, 4});
    a.skipEntry();
    ASSERT_TRUE(a.runUntil([&] { return a.aiming()->isCharged() && a.standingEnemies().size() == 1; }, 5));
    pressKey(a, gb::Key::F);
    ASSERT_TRUE(a.aimingFlag());
    destroy(*a.standingEnemies().front()->health);
    auto* victory = gb::findInScene<game::VictoryTracker>(a.scene());
    ASSERT_TRUE(a.runUntil([&] { return victory->victoryPanel->activeSelf(); }, 40));
    a.frame();
    EXPECT_FALSE(a.aimingFlag());
    EXPECT_FALSE(a.aiming()->isAiming());
    EXPECT_FLOAT_EQ(a.engine().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(a.engine().time().fixedDeltaTime(), 0.01f);
    EXPECT_TRUE(a.scene().find("FightScreen")->activeSelf());
    EXPECT_FALSE(a.scene().find("ShoulderWeaponPanel")->activeSelf());
}

}  // namespace

namespace {

/// What the bodies of every robot in the arena did over a stretch of frames.
struct Motion {
    float topSpeed = 0;
    float lowestPelvis = 1e9f;
    int brokenJoints = 0;
    bool finite = true;
};

Motion watch(PlasmaArena& a, double gameSeconds, int mostFrames) {
    Motion m;
    const double end = a.now() + gameSeconds;
    for (int f = 0; f < mostFrames && a.now() < end; ++f) {
        a.frame();
        m.brokenJoints = 0;
        for (GameObject* object : a.scene().objects()) {
            const auto* robot = object->getComponent<game::RobotBody>();
            if (!robot || !object->activeInHierarchy()) continue;
            for (const Body* piece : robot->pieces) {
                const glm::vec3 v = piece->velocity();
                m.finite = m.finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
                m.topSpeed = std::max(m.topSpeed, glm::length(v));
            }
            m.lowestPelvis = std::min(m.lowestPelvis, robot->pelvis()->position().y);
            for (const gb::ConfigurableJoint* j : robot->joints) m.brokenJoints += j->isBroken() ? 1 : 0;
        }
    }
    return m;
}

// A clinch in the real arena run on the aiming step (0.001 s at time scale 0.05) for a tenth of a second of
// game time: the drives and contacts stay as calm as on the normal step (no speed beyond a hard punch's, no
// NaN, every robot on its feet), a robot that turned breakable keeps its limbs until a blow lands, a hard
// blow still breaks its head off, and once the aim is over every joint has its own break force again.
TEST(PlasmaArenaTest, AClinchOnTheAimingStepStaysStableAndBreaksOnlyOnHardBlows) {
    PlasmaArena a(4, {0, 4});
    a.skipEntry();
    ASSERT_TRUE(a.runUntil(
        [&] {
            const auto [enemy, d] = nearestEnemy(a);
            return enemy && d < 2.0f && a.aiming()->isCharged();
        },
        30));
    game::Enemy* enemy = nearestEnemy(a).first;
    enemy->health->makeJointsBreakable();
    const auto* robot = enemy->gameObject().getComponent<game::RobotBody>();
    gb::ConfigurableJoint* thigh = robot->joint("thighL");
    const float ownBreakForce = thigh->breakForce;
    ASSERT_TRUE(std::isfinite(ownBreakForce));
    const Motion normal = watch(a, 0.3, 100);

    a.aiming()->startAiming();
    ASSERT_FLOAT_EQ(a.engine().time().fixedDeltaTime(), 0.001f);
    const Motion fine = watch(a, 0.1, 400);
    EXPECT_TRUE(fine.finite);
    EXPECT_LT(fine.topSpeed, std::max(45.0f, 1.5f * normal.topSpeed)) << "normal step: " << normal.topSpeed;
    EXPECT_GT(fine.lowestPelvis, 0.7f) << "every robot stays on its feet";
    EXPECT_EQ(fine.brokenJoints, 0) << "no limb falls off without a blow";

    // Hard by design: five times the speed at which the head, stopped by its joint within one step, would
    // carry the joint's breaking impulse. The solver's few passes over the neck take a blow a share per
    // step, so a blow only just past the bar may be spread below it.
    Body* head = robot->piece("head");
    gb::ConfigurableJoint* neck = robot->joint("head");
    const float breakingImpulse = neck->breakForce * a.engine().time().fixedDeltaTime();
    const float blow = 5.0f * breakingImpulse / head->mass;
    head->setVelocity(head->velocity() + glm::vec3(blow, 0, 0));
    watch(a, 0.02, 100);
    EXPECT_TRUE(neck->isBroken()) << "a hard blow (" << blow << " m/s) still breaks the head off";

    a.aiming()->closeAiming();
    EXPECT_EQ(thigh->breakForce, ownBreakForce);
    const Motion after = watch(a, 1.0, 100);
    EXPECT_TRUE(after.finite);
    EXPECT_GT(after.lowestPelvis, 0.5f);
}

}  // namespace
