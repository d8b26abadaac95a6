#include "engine/core/ContentFile.h"
#include "engine/core/MathUtil.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/PlayerHitSensor.h"
#include "game/control/Follow.h"
#include "game/control/PelvisSteering.h"
#include "game/flow/ProgramWideValues.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletPool.h"
#include "game/weapons/PlayerGun.h"
#include "game/weapons/ShieldSettings.h"
#include "tests/game/weapons/ShieldFight.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gb::test::ShieldFight;
using gb::test::ShieldStore;

struct Strike {
    const char* what;
    const char* tag;
    gb::ColliderSettings shape;
    float mass;
    float speed;
    /// Where it aims: height above the pelvis, and the side it comes from (degrees off the robot's front).
    float height;
    float fromDegrees;
};

void PrintTo(const Strike& s, std::ostream* os) {
    *os << s.what;
}

/// Flies a body carrying an enemy's striking tag at the player's robot from 4 m away and returns the health
/// it took. Nothing else is in the fight: the level's robot is taken out of it.
float healthTaken(ShieldFight& f, const Strike& s) {
    gb::Body* pelvis = f.robot().pelvis();
    const glm::vec3 centre = pelvis->position();
    glm::vec3 front = pelvis->gameObject().transform().forward();
    front.y = 0;
    front = glm::normalize(front);
    const glm::vec3 from = gb::math::angleAxis(s.fromDegrees, gb::math::kUp) * front;
    const glm::vec3 target = centre + glm::vec3(0, s.height, 0);

    gb::GameObject& striker = f.scene().createObject("Striker");
    striker.setActive(false);
    striker.setTag(s.tag);
    striker.transform().setPosition(target + from * 4.0f);
    auto& body = striker.addComponent<gb::Body>();
    body.colliders.push_back(s.shape);
    body.mass = s.mass;
    body.useGravity = false;
    body.continuousCollision = true;
    striker.setActive(true);
    body.setVelocity(-from * s.speed);

    const float before = f.health().health;
    f.seconds(0.6);
    return before - f.health().health;
}

// What meets the raised shield does not reach the pieces behind it: bullets, a fist and a club, aimed at the
// chest or the head, from the front or from well off to the side, all hurt the robot without the shield and
// leave it whole with the shield up, which has no hit sensor of its own.
class ShieldBlocks : public ::testing::TestWithParam<Strike> {};

TEST_P(ShieldBlocks, AStrikeThatHurtsWithoutTheShieldDoesNothingThroughIt) {
    const Strike s = GetParam();
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "shield up" : "no shield");
        ShieldFight f;
        f.removeEnemies();
        f.startFight();
        if (raised) {
            f.pressShieldKey();
            f.seconds(0.3);  // unfolded
            ASSERT_TRUE(f.controller().isRaised());
        }
        const float taken = healthTaken(f, s);
        if (raised)
            EXPECT_EQ(taken, 0.0f);
        else
            EXPECT_GT(taken, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strikes, ShieldBlocks,
    ::testing::Values(Strike{"bullet at the chest", "EnemyBullet3", gb::ColliderSettings::sphere(0.05f),
                             0.05f, 40, 0.55f, 0},
                      Strike{"bullet at the head", "EnemyBullet7", gb::ColliderSettings::sphere(0.05f), 0.05f,
                             40, 1.1f, 0},
                      Strike{"pellet from the side", "DrobBullet", gb::ColliderSettings::sphere(0.05f), 0.05f,
                             40, 0.5f, 40},
                      Strike{"fist at the chest", "EnemyHand8", gb::ColliderSettings::box(glm::vec3(0.09f)),
                             2.5f, 25, 0.6f, 0},
                      Strike{"club at the head from the left", "EnemyDubina2",
                             gb::ColliderSettings::capsule(0.06f, 0.5f), 4.0f, 30, 1.05f, -25}),
    gb::test::PrintedName());

}  // namespace

namespace {

// The level's own robot walks up to the player's robot, which keeps facing it as a player would, and
// punches away: with the shield up the whole time its blows land on the panel and take nothing, while the
// same fight without the shield costs health.
TEST(ShieldBlocksARealEnemy, ItsPunchesLandOnThePanel) {
    float lost[2] = {0, 0};
    int hits[2] = {0, 0};
    for (int raised = 0; raised < 2; ++raised) {
        ShieldStore store;
        store.activeTime = 60.0f;
        ShieldFight f(store);
        f.startFight();
        auto* steering = f.robot().pelvis()->gameObject().getComponent<gb::game::PelvisSteering>();
        for (gb::GameObject* o : f.scene().objects())
            if (auto* enemy = o->getComponent<gb::game::Enemy>(); enemy && o->activeInHierarchy())
                steering->target = enemy->pelvisTransform;
        if (raised) f.pressShieldKey();
        const float before = f.health().health;
        f.seconds(15.0);
        lost[raised] = before - f.health().health;
        hits[raised] = f.h.engine.values().get<gb::game::FightStats>().hitsTaken;
    }
    EXPECT_GT(lost[0], 0.0f);
    EXPECT_EQ(lost[1], 0.0f) << hits[1] << " hits taken through the shield, against " << hits[0]
                             << " without";
}

}  // namespace

namespace {

/// Counts the enemy shots that reach a piece hard enough to be a hit, and those of them that strike it
/// within `band` (world heights, from low to high).
struct ShotCounter : gb::ComponentOf<ShotCounter> {
    int* count = nullptr;
    int* inBand = nullptr;
    glm::vec2 band{0.0f};
    void onCollisionEnter(const gb::Collision& c) override {
        if (c.relativeSpeed <= gb::game::PlayerHitSensor::kMinHitSpeed ||
            c.otherTag.substr(0, gb::game::tags::kEnemyBulletPrefix.size()) !=
                gb::game::tags::kEnemyBulletPrefix)
            return;
        ++*count;
        if (inBand && c.point.y >= band.x && c.point.y <= band.y) ++*inBand;
    }
};

// Level 8's gun robot, alone in the arena, fires at the player's robot, which keeps facing it: its bullets
// reach the robot's pieces without the shield; with it up they strike the panel, and none reaches a piece
// at the panel's height behind it. The panel does not reach down to the knees: a shot at the legs passes
// under it, as it would a player's, and where along the robot the gunner's bullets go is the swing of its
// arm, not the shield's doing.
TEST(ShieldBlocksARealEnemy, AGunRobotsBulletsStopAtThePanel) {
    std::vector<std::string> faults;
    const auto settings =
        gb::game::ShieldSettings::load(gb::contentDir() / "weapons" / "shield.json", faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
    int reached[2] = {0, 0}, behindThePanel[2] = {0, 0}, onThePanel = 0;
    for (int raised = 0; raised < 2; ++raised) {
        ShieldStore store;
        store.activeTime = 60.0f;
        ShieldFight f(store, 8);
        gb::game::Enemy* gunner = nullptr;
        for (gb::GameObject* o : f.scene().objects()) {
            auto* enemy = o->getComponent<gb::game::Enemy>();
            if (!enemy || !o->activeInHierarchy()) continue;
            if (enemy->weapon && !gunner)
                gunner = enemy;
            else
                o->setActive(false);
        }
        ASSERT_NE(gunner, nullptr) << "level 8 has a gun robot";
        // The panel's height band on the standing robot, less a bullet's width at each edge, where a shot
        // might graze past it.
        const float middle = f.robot().pelvis()->position().y + settings.offset.y;
        constexpr float kGraze = 0.1f;
        const glm::vec2 band(middle - settings.halfExtents.y + kGraze,
                             middle + settings.halfExtents.y - kGraze);
        // On the pieces that feel hits; the fists and forearms strike and may reach out past the panel.
        for (gb::Body* piece : f.robot().pieces)
            if (piece->gameObject().getComponent<gb::game::PlayerHitSensor>()) {
                auto& counter = piece->gameObject().addComponent<ShotCounter>();
                counter.count = &reached[raised];
                counter.inBand = &behindThePanel[raised];
                counter.band = band;
            }
        f.startFight();
        f.robot().pelvis()->gameObject().getComponent<gb::game::PelvisSteering>()->target =
            gunner->pelvisTransform;
        if (raised) {
            f.pressShieldKey();
            f.piece().addComponent<ShotCounter>().count = &onThePanel;
        }
        f.seconds(60.0);
    }
    EXPECT_GT(reached[0], 0);
    EXPECT_GT(onThePanel, 0) << "the gunner's shots meet the panel";
    EXPECT_EQ(behindThePanel[1], 0) << reached[1] << " shots reached the robot, " << onThePanel
                                    << " met the panel";
}

}  // namespace

namespace {

struct Drive {
    float distance = 0;
    float maxTiltDegrees = 0;
    float endHeight = 0;
};

/// Stands `settle` seconds, runs forward for 3 s, turns right for 1 s and stands for 2 s, with nothing else
/// in the arena.
Drive driveAround(bool shieldUp, double settle) {
    ShieldStore store;
    store.activeTime = 60.0f;
    ShieldFight f(store);
    f.removeEnemies();
    f.startFight();
    if (shieldUp) f.pressShieldKey();
    f.seconds(settle);
    gb::Body* pelvis = f.robot().pelvis();
    const glm::vec3 start = pelvis->position();
    Drive d;
    const auto run = [&](gb::Key key, double s) {
        f.h.input.keyEvent(key, true);
        const double end = f.h.engine.time().time() + s;
        while (f.h.engine.time().time() < end) {
            f.frame();
            const float tilt = glm::degrees(std::acos(std::clamp(
                glm::dot(pelvis->rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
            d.maxTiltDegrees = std::max(d.maxTiltDegrees, tilt);
        }
        f.h.input.keyEvent(key, false);
    };
    run(gb::Key::W, 3.0);
    const glm::vec3 ran = pelvis->position() - start;
    d.distance = glm::length(glm::vec2(ran.x, ran.z));
    run(gb::Key::D, 1.0);
    f.seconds(2.0);
    d.endHeight = pelvis->position().y;
    EXPECT_EQ(f.controller().isRaised(), shieldUp);
    return d;
}

/// The middle drive of five each, started at other moments of the stance's sway: one run's stumble is the
/// gait's chance, the median is the robot's.
Drive medianDrive(bool shieldUp) {
    std::vector<Drive> drives;
    for (int i = 0; i < 5; ++i) drives.push_back(driveAround(shieldUp, 0.1 * i));
    const auto middle = [&drives](float Drive::*field) {
        std::vector<float> values;
        for (const Drive& d : drives) values.push_back(d.*field);
        std::nth_element(values.begin(), values.begin() + 2, values.end());
        return values[2];
    };
    return {middle(&Drive::distance), middle(&Drive::maxTiltDegrees), middle(&Drive::endHeight)};
}

// The shield rides along without pulling on the robot: with it up the robot runs as far, stays as upright
// and stands as tall as without it.
TEST(ShieldOnTheRobot, TheRobotRunsTurnsAndStandsAsWithoutIt) {
    const Drive bare = medianDrive(false);
    const Drive shielded = medianDrive(true);
    ASSERT_GT(bare.distance, 10.0f) << "the robot ran";
    EXPECT_NEAR(shielded.distance, bare.distance, 0.05f * bare.distance);
    EXPECT_LT(shielded.maxTiltDegrees, bare.maxTiltDegrees + 2.0f);
    EXPECT_NEAR(shielded.endHeight, bare.endHeight, 0.03f);
}

}  // namespace

namespace {

/// Level 1 with the robot facing the level's robot and holding the attack, the shield up all along when
/// asked; the hits it dealt in 15 s.
int hitsDealtFacingTheEnemy(bool shieldUp, const ShieldStore& store) {
    ShieldFight f(store);
    f.startFight();
    auto* steering = f.robot().pelvis()->gameObject().getComponent<gb::game::PelvisSteering>();
    for (gb::GameObject* o : f.scene().objects())
        if (auto* enemy = o->getComponent<gb::game::Enemy>(); enemy && o->activeInHierarchy())
            steering->target = enemy->pelvisTransform;
    if (shieldUp) f.pressShieldKey();
    f.seconds(3.0);  // the enemy comes up
    f.h.input.keyEvent(gb::Key::Space, true);
    f.seconds(15.0);
    f.h.input.keyEvent(gb::Key::Space, false);
    EXPECT_EQ(f.controller().isRaised(), shieldUp);
    return f.h.engine.values().get<gb::game::FightStats>().hitsDealt;
}

// The robot's own fists go out through its shield: behind the raised panel it lands about as many punches
// as without it (a shield that met its own robot's arms stops nearly half of them).
TEST(ShieldOnTheRobot, ItsOwnPunchesGoOutThroughThePanel) {
    ShieldStore store;
    store.activeTime = 60.0f;
    const int bare = hitsDealtFacingTheEnemy(false, store);
    const int shielded = hitsDealtFacingTheEnemy(true, store);
    ASSERT_GE(bare, 2);
    EXPECT_GE(shielded * 4, bare * 3)
        << shielded << " punches landed through the shield, " << bare << " without";
}

}  // namespace

namespace {

// The robot's own bullets fly out through its shield: a bullet of its gun's pool fired from behind the
// panel (the gun held raised fires from beyond it, but a shot from the hip or a turn would not) is still in
// flight well past it, as it is without the shield.
TEST(ShieldOnTheRobot, ItsOwnBulletsFlyOutThroughThePanel) {
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "shield up" : "no shield");
        ShieldStore store;
        store.handWeapon = 7;
        ShieldFight f(store);
        f.removeEnemies();
        f.startFight();
        if (raised) f.pressShieldKey();
        f.seconds(0.5);
        auto* gun = gb::findInScene<gb::game::PlayerGun>(f.scene());
        ASSERT_NE(gun, nullptr);
        ASSERT_TRUE(gun->hasGun());
        gb::Body* pelvis = f.robot().pelvis();
        const glm::quat heading = gb::math::euler(0, gb::game::Follow::heading(pelvis->rotation()), 0);
        const glm::vec3 behindThePanel = pelvis->position() + heading * glm::vec3(0.3f, 0.6f, 0.3f);
        gb::game::Bullet* shot = gun->bullets->fire(behindThePanel, heading, gun->bulletTag());
        ASSERT_NE(shot, nullptr);
        f.seconds(0.1);
        EXPECT_TRUE(shot->inFlight());
        const glm::vec3 d = shot->gameObject().transform().position() - pelvis->position();
        EXPECT_GT(glm::length(glm::vec2(d.x, d.z)), 3.0f);
    }
}

}  // namespace
