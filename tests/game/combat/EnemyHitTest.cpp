/*
 * Strikes an enemy robot and follows each hit through to lost health, combo count, effects,
 * breaking joints, death and reward. A test calls spawn() for a fresh scene, usually unlock() to
 * end the lock that new parts start with, and then hit(), which hands a collision straight to a
 * part. The part multiplies the speed by its own factor to get a power, the power picks a weight
 * of 0, 0.5, 1 or 1.5, and EnemyHealth takes weight × the tag's damage × the combo factor. The
 * last tests check the damage and coin tables alone.
 */
#include "engine/core/ContentFile.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Image.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/DamageTables.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/EnemyHitPart.h"
#include "game/combat/SoundSource.h"
#include "game/enemies/WreckLimiter.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "tests/game/combat/FightFixture.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using gb::Collision;
using gb::GameObject;
using gb::Scene;
using gb::game::ComboMeter;
using gb::game::DamageTables;
using gb::game::EnemyHealth;
using gb::game::EnemyHitPart;
namespace tags = gb::game::tags;

/// The striking tags every part accepts: 24 that push, 7 that count without the push, then one too many.
std::vector<std::string> punchTags() {
    // The order is part of the test: a part treats a tag by its position in this list, so
    // inserting or moving an entry changes which tags push, count or are ignored.
    std::vector<std::string> t;
    for (int i = 1; i <= 12; ++i) t.push_back(tags::numbered(tags::kPlayerHandPrefix, i));
    for (int i = 1; i <= 7; ++i) t.push_back(tags::numbered(tags::kClubPrefix, i));
    // These take positions 19 to 25, so the pushing tags end inside this family: WeaponBullet5 at
    // 23 still pushes, WeaponBullet6 at 24 only counts.
    for (int i = 1; i <= 7; ++i) t.push_back(tags::numbered(tags::kWeaponBulletPrefix, i));
    for (int i = 1; i <= 4; ++i) t.push_back(tags::numbered(tags::kShoulderWeaponBulletPrefix, i));
    t.emplace_back(tags::kPlasmaBullet);                                // position 30: counts, deals nothing
    t.push_back(tags::numbered(tags::kShoulderWeaponBulletPrefix, 5));  // position 31: never counts
    return t;
}

/// One enemy robot (body, head and hand parts on joints), the fight's outcome, HUD, combo meter and wreck
/// limiter, and a striking object whose tag each hit sets.
struct Enemy {
    EnemyHealth* hp = nullptr;
    EnemyHitPart* body = nullptr;
    EnemyHitPart* head = nullptr;
    EnemyHitPart* hand = nullptr;
    ComboMeter* combo = nullptr;
    gb::game::VictoryTracker* victoryTracker = nullptr;
    gb::game::FightScreenController* ui = nullptr;
    gb::game::WreckLimiter* wrecks = nullptr;
    // A joint that is in the robot's list but is neither the head's nor the arm's, to show what
    // happens to the rest.
    gb::ConfigurableJoint* extraJoint = nullptr;
    GameObject* root = nullptr;
    GameObject* striker = nullptr;
    GameObject* spark = nullptr;
    GameObject* explosion = nullptr;
    // Stays null when the robot is built without a health bar, which also changes how its other
    // joints behave at death.
    GameObject* bar = nullptr;
    std::vector<GameObject*> vfx;  // light, medium, high, combo 1, 2, 3
};

void buildEnemy(Scene& scene, Enemy& e, float health, bool withBar) {
    e.ui = &scene.createObject("UIController").addComponent<gb::game::FightScreenController>();
    e.victoryTracker = &scene.createObject("ViktoryController").addComponent<gb::game::VictoryTracker>();
    e.combo = &scene.createObject("Combo").addComponent<ComboMeter>();
    e.wrecks = &scene.createObject("Wrecks").addComponent<gb::game::WreckLimiter>();
    e.striker = &scene.createObject("Striker");

    e.root = &scene.createObject("EnemyRobot");
    auto& hp = e.root->addComponent<EnemyHealth>();
    e.root->addComponent<gb::game::SoundSource>();
    // Only the current health is set here; lost() relies on maxHp matching it once the scene has
    // started.
    hp.hp = health;
    hp.coinReward = 20;
    e.hp = &hp;
    if (withBar) {
        e.bar = &scene.createObject("Bar", e.root);
        hp.healthBar = &e.bar->addComponent<gb::ui::Image>();
        hp.healthBarObject = e.bar;
    }
    e.spark = &scene.createObject("Spark", e.root);
    e.spark->setActive(false);
    hp.sparkEffects = {e.spark};
    e.explosion = &scene.createObject("Explosion", e.root);
    e.explosion->setActive(false);
    hp.explosionEffect = e.explosion;
    for (int i = 0; i < 6; ++i) {
        // The three parts share these six effects, so a hit on any part shows up in the same
        // objects.
        e.vfx.push_back(&scene.createObject("Vfx" + std::to_string(i)));
        e.vfx.back()->setActive(false);
    }

    auto part = [&](const char* name, std::string_view tag, glm::vec3 at, gb::Body* to) {
        auto& o = scene.createObject(name, e.root);
        o.setTag(std::string(tag));
        o.transform().setPosition(at);
        auto& rb = o.addComponent<gb::Body>();
        rb.colliders = {gb::ColliderSettings::box(glm::vec3(0.2f))};
        rb.useGravity = false;
        // Kinematic parts without gravity stay where they are put, so nothing moves them until a
        // test or the robot's death sets them free.
        rb.isKinematic = true;
        auto& p = o.addComponent<EnemyHitPart>();
        p.playerPunchTags = punchTags();
        p.lightHitEffect = e.vfx[0];
        p.mediumHitEffect = e.vfx[1];
        p.strongHitEffect = e.vfx[2];
        p.comboEffect1 = e.vfx[3];
        p.comboEffect2 = e.vfx[4];
        p.comboEffect3 = e.vfx[5];
        // The spine gets no joint because the others hang on it; it must therefore be built first,
        // as its Body is what the head and hand connect to.
        if (to) {
            auto& j = o.addComponent<gb::ConfigurableJoint>();
            j.connectedBody = to;
            hp.joints.push_back(&j);
        }
        return &p;
    };
    e.body = part("Spine", tags::kEnemy, {0, 1, 0}, nullptr);
    auto* spine = e.body->gameObject().getComponent<gb::Body>();
    e.head = part("Head", tags::kEnemyHead, {0, 1.6f, 0}, spine);
    e.hand = part("Hand", tags::kEnemyHand, {0.6f, 1, 0}, spine);
    // These two joints are also in hp.joints, so they are known both by role and as list members;
    // at death they keep strengths of 500 and 2000 while the extra joint drops to 1.
    hp.headJoint = e.head->gameObject().getComponent<gb::ConfigurableJoint>();
    hp.rightArmJoint = e.hand->gameObject().getComponent<gb::ConfigurableJoint>();
    auto& extra = scene.createObject("Extra", e.root);
    extra.transform().setPosition({0, 0.5f, 0});
    extra.addComponent<gb::Body>().colliders = {gb::ColliderSettings::box(glm::vec3(0.2f))};
    e.extraJoint = &extra.addComponent<gb::ConfigurableJoint>();
    e.extraJoint->connectedBody = spine;
    hp.joints.push_back(e.extraJoint);
}

struct EnemyHitTest : ::testing::Test {
    gb::test::FightFixture f;
    Enemy e;
    void spawn(float health = 1000, bool withBar = true) {
        f.engine.values().get<gb::game::FightTotals>().enemiesCount = 1;
        f.load([this, health, withBar](Scene& s) {
            // Clears the pointers of an earlier spawn. Without it vfx would keep growing, and
            // vfx[0] would still be an object of the previous scene.
            e = Enemy{};
            buildEnemy(s, e, health, withBar);
        });
        f.frame(0);  // the joints are made at their start
    }
    // Saves waiting out the 2 s during which a new part ignores ordinary hits. A body part also
    // needs it between two hits that follow each other without time passing.
    void unlock() {
        for (EnemyHitPart* p : {e.body, e.head, e.hand}) p->endHitLock();
    }
    // Calls the part's handler directly instead of letting bodies collide, so the speed is exact
    // and edges such as 19.99 against 20 can be tested.
    void hit(EnemyHitPart* part, std::string_view tag, float speed) {
        e.striker->setTag(std::string(tag));
        part->onCollisionEnter(Collision{e.striker, e.striker->tag(), speed});
    }
    float lost() const { return e.hp->maxHp - e.hp->hp; }
};

TEST_F(EnemyHitTest, WeightBandsAtTheirEdgesForEachKindOfPart) {
    enum Part { Body, Head, Hand };
    struct Case {
        Part part;
        const char* tag;
        float speed;
        float loss;
    };
    // Cases sit on both sides of each edge. At 19.99 the body's power is 29.985, below 30, so
    // nothing is lost; at 20 it is 30, weight 0.5, which costs 0.5 × 8 = 4. Dubina7 at 40 has
    // power 60, weight 1.5, and costs 1.5 × 75 = 112.5.
    const Case cases[] = {
        // Body parts: speed × 1.5 against 30 / 40 / 50, "PlayerHand1" deals 8 per unit of weight.
        {Body, "PlayerHand1", 19.99f, 0},
        {Body, "PlayerHand1", 20.0f, 4},
        {Body, "PlayerHand1", 26.66f, 4},
        {Body, "PlayerHand1", 26.67f, 8},
        {Body, "PlayerHand1", 33.33f, 8},
        {Body, "PlayerHand1", 33.34f, 12},
        // The head: speed × 2.
        {Head, "PlayerHand1", 14.99f, 0},
        {Head, "PlayerHand1", 15.0f, 4},
        {Head, "PlayerHand1", 19.99f, 4},
        {Head, "PlayerHand1", 20.0f, 8},
        {Head, "PlayerHand1", 24.99f, 8},
        {Head, "PlayerHand1", 25.0f, 12},
        // A hand: speed × 0.5, shoulder-weapon shots × 1.2 ("ShoulderWeaponBullet1" deals 20).
        {Hand, "PlayerHand1", 59.99f, 0},
        {Hand, "PlayerHand1", 60.0f, 4},
        {Hand, "PlayerHand1", 80.0f, 8},
        {Hand, "PlayerHand1", 100.0f, 12},
        {Hand, "ShoulderWeaponBullet1", 24.99f, 0},
        {Hand, "ShoulderWeaponBullet1", 25.0f, 10},
        {Hand, "ShoulderWeaponBullet1", 33.34f, 20},
        {Hand, "ShoulderWeaponBullet1", 41.67f, 30},
        // The tag's damage, whatever the speed inside the band.
        {Body, "PlayerHand5", 30.0f, 16},
        {Body, "Dubina7", 40.0f, 112.5f},
        {Body, "WeaponBullet2", 30.0f, 10},
    };
    for (const Case& c : cases) {
        // A new robot and combo meter for each case; with a shared meter the fifth damaging hit
        // would reach level 1 and multiply the loss.
        spawn();
        unlock();
        EnemyHitPart* part = c.part == Body ? e.body : c.part == Head ? e.head : e.hand;
        // The device belongs to the fixture and outlives each spawn, so only the difference
        // counts.
        const int vibrations = f.device.vibrations;
        hit(part, c.tag, c.speed);
        EXPECT_NEAR(lost(), c.loss, 1e-3f) << c.tag << " at " << c.speed << " on part " << c.part;
        EXPECT_EQ(e.combo->hits, c.loss > 0 ? 1 : 0) << "every damaging hit counts for the combo";
        // Only the strongest weight shakes the device.
        const bool shoulder = std::string(c.tag).rfind("ShoulderWeaponBullet", 0) == 0;
        // Works the power out again on its own. For a hand, a shoulder-weapon shot at 41.67 gives
        // 50.004 and shakes the device, while 33.34 gives 40.008 and doesn't.
        const float power = c.speed * (c.part == Body   ? 1.5f
                                       : c.part == Head ? 2.0f
                                       : shoulder       ? 1.2f
                                                        : 0.5f);
        EXPECT_EQ(f.device.vibrations - vibrations, power >= 50 ? 1 : 0) << c.tag << " at " << c.speed;
    }
}

TEST_F(EnemyHitTest, ContactsMustBeFasterThanFiveAndABodyPartLocksAfterEachCountedOne) {
    spawn();
    hit(e.body, "PlayerHand1", 30);
    EXPECT_EQ(lost(), 0) << "a new part ignores hits for its first 2 s";
    f.seconds(2.05);
    hit(e.body, "PlayerHand1", 5.0f);
    EXPECT_FALSE(e.body->isHit) << "exactly 5 is not a contact";
    // The power is about 7.5, far below 30, so this contact locks the part and shows an effect
    // without costing health or counting for the combo.
    hit(e.body, "PlayerHand1", 5.01f);
    EXPECT_TRUE(e.body->isHit) << "just above 5 locks the part";
    EXPECT_TRUE(e.vfx[0]->activeSelf()) << "and shows the light effect";
    EXPECT_EQ(lost(), 0) << "though it deals nothing";
    hit(e.body, "PlayerHand1", 30);
    EXPECT_EQ(lost(), 0) << "locked";
    // A quarter of a second is enough for this lock to end, unlike the 2 s a new part waits.
    f.seconds(0.25);
    hit(e.body, "PlayerHand1", 30);  // power 45: weight 1
    EXPECT_EQ(lost(), 8);
    f.seconds(0.3);
    EXPECT_FALSE(e.vfx[0]->activeSelf()) << "effects hide after 0.5 s";
    // The head and the hands never lock; the fifth counted hit reaches combo level 1 (× 1.2).
    hit(e.head, "PlayerHand1", 20);
    // Repeated with no time in between: a lock like the body's would swallow this second hit.
    hit(e.head, "PlayerHand1", 20);
    hit(e.hand, "PlayerHand1", 80);
    hit(e.hand, "PlayerHand1", 80);
    // The damaging hits are one on the body, two on the head and two on the hand. The first four
    // cost 8 each and the fifth 8 × 1.2 = 9.6, in total 41.6.
    EXPECT_NEAR(lost(), 8 + 8 + 8 + 8 + 8 * 1.2f, 1e-3f);
}

TEST_F(EnemyHitTest, TagPositionsDecidePushCountAndNothing) {
    spawn();
    unlock();
    auto* rb = e.body->body;
    ASSERT_NE(rb, nullptr);
    // The part is built kinematic; it has to move freely for its velocity to show whether a push
    // happened.
    rb->setKinematic(false);
    e.combo->hits = 5;
    e.combo->updateLevel();  // level 1: a push of 8
    // Starting from 1 rather than 0 tells setting from adding: a push leaves x at 8, not 9.
    rb->setVelocity({1, 0, 0});
    hit(e.body, "WeaponBullet7", 30);  // position 25: counts without the push
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
    // Speed 30 gives power 45 and so weight 1; the tag deals 50 and level 1 multiplies by 1.2,
    // which makes 60.
    EXPECT_NEAR(lost(), 1 * 50 * 1.2f, 1e-3f);
    e.body->endHitLock();
    hit(e.body, "PlayerHand1", 30);  // position 0: pushes
    EXPECT_NEAR(rb->velocity().x, 8, 1e-3f);
    e.body->endHitLock();
    hit(e.body, "PlayerHand2", 30);
    EXPECT_NEAR(rb->velocity().x, 8, 1e-3f) << "the push rests for 1 s";
    // Goes past the 1 s rest of the push. Time also moves the freed body, so its velocity is set
    // back to 1 before the next hit.
    f.seconds(1.05);
    rb->setVelocity({1, 0, 0});
    e.body->endHitLock();
    hit(e.body, "PlayerHand2", 30);
    EXPECT_NEAR(rb->velocity().x, 8, 0.2f);

    const float before = e.hp->hp;
    const int count = e.combo->hits;
    e.body->endHitLock();
    hit(e.body, "PlazmaBullet", 30);  // position 30: accepted, but no damage of its own
    EXPECT_EQ(e.hp->hp, before);
    // A contact too weak for any weight leaves the combo alone, but this tag, strong enough and
    // merely without damage, still counts as a hit.
    EXPECT_EQ(e.combo->hits, count + 1);
    EXPECT_TRUE(f.engine.log().contains("Hz"));
    EXPECT_EQ(f.plays("plasma"), 1);
    // The lock has to be gone here, or isHit and the unchanged health would say nothing about the
    // tag. The power of 90 would be in the strongest band, so the position alone turns the hit
    // away.
    e.body->endHitLock();
    hit(e.body, "ShoulderWeaponBullet5", 60);  // position 31: ignored
    EXPECT_EQ(e.hp->hp, before);
    EXPECT_FALSE(e.body->isHit);
}

TEST_F(EnemyHitTest, TheComboMultipliesTheHitThatRaisesIt) {
    spawn();
    unlock();
    e.combo->hits = 4;
    hit(e.head, "PlayerHand5", 20);  // power 40: weight 1, the fifth hit: level 1
    // 16 × 1.2 = 19.2: the hit is counted and the level raised before the damage is worked out, so
    // the fifth hit already gets the new factor.
    EXPECT_NEAR(lost(), 19.2f, 1e-3f);
    EXPECT_TRUE(e.vfx[3]->activeSelf()) << "the level-1 effect";
}

TEST_F(EnemyHitTest, TheHammerHurtsLockedPartsByAShareOfFullHealth) {
    spawn(400);
    hit(e.body, "MolotA4", 1);  // locked (first 2 s) and slow: still hurts
    // Weight 1.5 times a twentieth of full health: 1.5 × 400 / 20 = 30, whatever the speed.
    EXPECT_NEAR(lost(), 1.5f * 400 / 20, 1e-3f);
    hit(e.body, "MolotA4", 1);
    // The second blow costs 30 again although only 370 health is left, so the share is taken from
    // the full health and not from the rest.
    EXPECT_NEAR(lost(), 2 * 1.5f * 400 / 20, 1e-3f);
    EXPECT_EQ(e.combo->hits, 2);
}

TEST_F(EnemyHitTest, DeathCountsAKillPaysFallsApartExplodesAndJoinsTheWrecks) {
    // 40 × 1.5 = 60 gives weight 1.5, and 1.5 × 8 = 12 brings the health to exactly 0, which must
    // already count as destroyed.
    spawn(12);
    unlock();
    hit(e.body, "PlayerHand1", 40);  // power 60: 12 health, from above the breakable threshold to zero
    EXPECT_TRUE(e.hp->isDestroyed);
    EXPECT_EQ(e.victoryTracker->killsCount, 1);
    // The range for a base of 20 is 7 to 37 with the upper end left out, so 36 is the highest
    // reward.
    EXPECT_GE(e.ui->currentCoinsCount, 7);
    EXPECT_LE(e.ui->currentCoinsCount, 36);
    EXPECT_EQ(e.ui->currentCoinsCount, e.hp->coinReward) << "the rolled reward replaces the base";
    EXPECT_TRUE(e.explosion->activeSelf());
    EXPECT_TRUE(e.hp->isJointBreakable);
    EXPECT_TRUE(e.spark->activeSelf()) << "the breakable step after death lights the sparks again";
    EXPECT_EQ(e.hp->headJoint->breakForce, 500);
    EXPECT_EQ(e.hp->rightArmJoint->breakForce, 2000);
    EXPECT_EQ(e.extraJoint->breakForce, 1) << "every other joint gives way";
    EXPECT_EQ(e.wrecks->wrecks.size(), 1u);
    EXPECT_EQ(f.plays("explosion"), 1);
    // The bar and the parts' release are checked only after a frame has run, unlike the results
    // above, which hold as soon as the hit returns.
    f.frame();
    EXPECT_EQ(f.scene().find("Bar"), nullptr) << "the health bar is removed";
    EXPECT_FALSE(e.body->body->isKinematic) << "the parts fall freely";
    EXPECT_TRUE(e.body->done);
    f.seconds(0.3);
    EXPECT_EQ(f.device.vibrations, 2) << "the strong hit and the death";

    const int combo = e.combo->hits;
    const int heavy = f.plays("hit_heavy");
    // Tries both ways in, straight to the health and through a part, since either could otherwise
    // raise the combo or count a second kill.
    e.hp->takeHit(60, "PlayerHand12");
    hit(e.head, "PlayerHand12", 40);
    EXPECT_EQ(e.combo->hits, combo) << "a wreck ignores every hit";
    EXPECT_EQ(f.plays("hit_heavy"), heavy);
    EXPECT_EQ(e.victoryTracker->killsCount, 1);
}

TEST_F(EnemyHitTest, ARobotWithoutHealthBarKeepsItsOtherJointsWhole) {
    spawn(12, false);
    unlock();
    hit(e.body, "PlayerHand1", 40);
    EXPECT_TRUE(e.hp->isDestroyed);
    // The same blow on a robot with a bar leaves this joint at 1; here it keeps an infinite break
    // force and never gives way.
    EXPECT_EQ(e.extraJoint->breakForce, std::numeric_limits<float>::infinity());
}

TEST_F(EnemyHitTest, JointsTurnBreakableBelowTheRolledThreshold) {
    spawn(1000);
    unlock();
    // The divisor is rolled for each robot, so the test derives the threshold from it: 2 gives
    // 500, 4 gives 250, 5 gives 200.
    const int coefficient = e.hp->breakableDivisor;
    EXPECT_GE(coefficient, 2);
    EXPECT_LE(coefficient, 5);
    const float threshold = 1000.0f / static_cast<float>(coefficient);
    // Stops while the health is still at or above the threshold but within 112.5 of it, so that
    // one more hit should cross it.
    while (e.hp->hp - 112.5f >= threshold) {
        e.hp->takeHit(40, "Dubina7");
        ASSERT_FALSE(e.hp->isJointBreakable) << "at " << e.hp->hp;
    }
    e.hp->takeHit(40, "Dubina7");
    EXPECT_TRUE(e.hp->isJointBreakable);
    EXPECT_TRUE(e.spark->activeSelf());
    EXPECT_EQ(e.hp->rightArmJoint->breakForce, 2000);
    EXPECT_FALSE(e.hp->isDestroyed);
}

TEST_F(EnemyHitTest, ARobotWithoutHealthIgnoresEveryContact) {
    // Zero health from the start is not a death: the robot takes no hits, not even the hammer's,
    // which gets past locks, and it isn't marked destroyed.
    spawn(0);
    unlock();
    hit(e.body, "PlayerHand12", 40);
    hit(e.body, "MolotA4", 40);
    EXPECT_EQ(e.combo->hits, 0);
    EXPECT_FALSE(e.hp->isDestroyed);
}

TEST(EnemyTables, DamageDealtByTag) {
    const auto t = gb::test::loadContent<DamageTables>(gb::contentDir() / "robots" / "damage.json");
    struct Case {
        const char* tag;
        std::optional<float> damage;
    };
    // Tags count from 1 and the tables from 0, so PlayerHand3 reads entry 2. Numbers outside the
    // family (0 and 13) and a bare family name give no value rather than 0, and MolotA4 takes 200
    // / 20 = 10 from the full health passed in.
    const Case cases[] = {{"PlayerHand1", t.playerHands[0]},
                          {"PlayerHand3", t.playerHands[2]},
                          {"PlayerHand9", t.playerHands[8]},
                          {"PlayerHand12", t.playerHands[11]},
                          {"Dubina1", t.clubs[0]},
                          {"Dubina7", t.clubs[6]},
                          {"WeaponBullet1", t.weaponBullets[0]},
                          {"WeaponBullet7", t.weaponBullets[6]},
                          {"ShoulderWeaponBullet1", t.shoulderWeaponBullets[0]},
                          {"ShoulderWeaponBullet5", t.shoulderWeaponBullets[4]},
                          {"MolotA4", 10.0f},
                          {"PlazmaBullet", {}},
                          {"PlayerHand13", {}},
                          {"PlayerHand0", {}},
                          {"EnemyHand3", {}},
                          {"Dubina", {}}};
    for (const Case& c : cases) EXPECT_EQ(EnemyHealth::damagePerWeight(t, c.tag, 200), c.damage) << c.tag;
}

TEST(EnemyTables, CoinRewardBoundsRoundHalvesToEven) {
    // The expected pairs fit a low end of coins / 3 and a high end of coins plus coins / 1.2, each
    // quotient rounded. For 20 that is 6.67 to 7, and 20 + 17 = 37.
    struct Case {
        int coins, low, high;
    };
    // 3 / 1.2 = 2.5 rounds to 2 and 15 / 1.2 = 12.5 to 12; 9 / 1.2 = 7.5 rounds to 8.
    const Case cases[] = {{20, 7, 37}, {1, 0, 2},  {0, 0, 0},      {3, 1, 5},
                          {15, 5, 27}, {9, 3, 17}, {450, 150, 825}};
    for (const Case& c : cases)
        EXPECT_EQ(EnemyHealth::coinRewardRange(c.coins), std::make_pair(c.low, c.high))
            << c.coins << " coins";
}

TEST_F(EnemyHitTest, TheCoinRewardIsDrawnFromTheRoundedRange) {
    spawn();
    for (const int coins : {1, 3, 20}) {
        const auto [low, high] = EnemyHealth::coinRewardRange(coins);
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) {
            // awardCoins() overwrites the base with the amount it rolled, so the base is set again
            // each round; otherwise each draw would start from the last one.
            e.hp->coinReward = coins;
            e.hp->awardCoins();
            seen.insert(e.hp->coinReward);
        }
        EXPECT_EQ(*seen.begin(), low) << coins << " coins";
        // The upper bound is never drawn: a base of 1 has the range 0 to 2 and yields 0 or 1. With
        // at most 30 possible values, 1000 fairly even draws practically always reach both ends.
        EXPECT_EQ(*seen.rbegin(), high - 1) << coins << " coins";
    }
}

}  // namespace
