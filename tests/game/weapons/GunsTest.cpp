/*
 * Tests the parts of gun fighting one at a time in small scenes built by hand: magazine sizes, the
 * player's shots, pooled bullets, enemy guns, the weapon spark and the weapon switch. Scenes are
 * built inside the callback given to load; the tests then act through messages, named operations
 * or direct calls, and advance time where an effect needs it. Results are read from the components
 * and from values shared through the engine, such as the empty-magazine flag, the shot count and
 * the registered switch.
 */
#include "engine/core/ContentFile.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Element.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/StatTables.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletPool.h"
#include "game/weapons/EnemyGun.h"
#include "game/weapons/PlayerGun.h"
#include "game/weapons/WeaponEffect.h"
#include "game/weapons/WeaponSwitch.h"
#include "tests/game/combat/FightFixture.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::Bullet;
using gb::game::BulletPool;
using gb::game::MagazineChoice;
using gb::game::PlayerGun;

// The function-local static loads the file on the first call, and later calls return the same
// tables.
const gb::game::StatTables& shippedStats() {
    static const auto tables =
        gb::test::loadContent<gb::game::StatTables>(gb::contentDir() / "robots" / "stats.json");
    return tables;
}

// --- the magazine table ---

struct MagazineCase {
    const char* name;
    // The weapon number as the store holds it. Guns run from 7 to 13, and 0 is treated as gun 7.
    int stored;
    int level;
    // The bullet's index from zero, then the magazine size. Gun 13 gives index 13 - 7 = 6. A
    // missing size leaves the magazine as it is, and an empty choice changes neither.
    MagazineChoice expected;
};
void PrintTo(const MagazineCase& c, std::ostream* os) {
    *os << c.name;
}

class MagazineTable : public ::testing::TestWithParam<MagazineCase> {};

TEST_P(MagazineTable, GivesTheBulletAndTheSizeOfTheStoredGun) {
    const MagazineCase& c = GetParam();
    EXPECT_EQ(PlayerGun::magazineFor(shippedStats(), c.stored, c.level), c.expected);
}

// Bullet and size are decided separately: gun 10 at level 6 still gets bullet index 3, though no
// size belongs to that level. Level 0 gives gun 8 a size of 25, so it is not treated like the
// negative level.
INSTANTIATE_TEST_SUITE_P(
    Guns, MagazineTable,
    ::testing::Values(MagazineCase{"gun 13 at level 5", 13, 5, {6, 250}},
                      MagazineCase{"gun 8 with no level key", 8, 0, {1, 25}},
                      MagazineCase{"gun 7 at level 1", 7, 1, {0, 20}},
                      MagazineCase{"gun 11 at level 3", 11, 3, {4, 101}},
                      MagazineCase{"club 0 or nothing stored counts as gun 7", 0, 2, {0, 24}},
                      MagazineCase{"a level above 5 keeps the size", 10, 6, {3, std::nullopt}},
                      MagazineCase{"a negative level keeps the size", 9, -1, {2, std::nullopt}},
                      MagazineCase{"a club changes nothing", 3, 2, {}},
                      MagazineCase{"a number above 13 changes nothing", 14, 1, {}},
                      MagazineCase{"a negative number changes nothing", -1, 1, {}}),
    gb::test::PrintedName());

// --- a gun, bullets and a switch wired by hand ---

/// Counts how often its object was shown: an effect restarted by hiding and showing.
struct ShowCounter : gb::ComponentOf<ShowCounter> {
    // An object that stays active while its scene is built counts one for its own first
    // activation; one hidden during the build starts from zero.
    int shown = 0;
    void onActivated() override { ++shown; }
};

/// Records the tags of what struck its object.
struct StruckBy : gb::ComponentOf<StruckBy> {
    std::vector<std::string> tags;
    void onCollisionEnter(const gb::Collision& c) override { tags.emplace_back(c.otherTag); }
};

/// A pool of `count` bullets; like the game's, they share a collision group, so one never strikes another.
BulletPool& addPool(Scene& s, int count, glm::vec3 at = glm::vec3(0, 50, 0)) {
    GameObject& holder = s.createObject("Bullets");
    auto& pool = holder.addComponent<BulletPool>();
    for (int i = 0; i < count; ++i) {
        GameObject& o = s.createObject("Bullet", &holder);
        o.transform().setPosition(at);
        auto& body = o.addComponent<gb::Body>();
        // With the launch impulse of 3.0 set below, a mass of 0.05 gives 3.0 / 0.05 = 60 units a
        // second. The speed and travel times in the tests rest on these two numbers.
        body.colliders.push_back(gb::ColliderSettings::sphere(0.05f));
        body.mass = 0.05f;
        // Without gravity the path stays straight, so the distance flown depends on speed and time
        // alone.
        body.useGravity = false;
        // At 60 units a second a step of a sixtieth covers a whole unit, twenty times the radius,
        // so checking only the end positions could miss a thin wall.
        body.continuousCollision = true;
        body.collisionGroup = 77;
        auto& b = o.addComponent<Bullet>();
        b.body = &body;
        b.force = 3.0f;
        // Bullets wait inactive until the pool fires them, so the in-flight count starts at zero.
        o.setActive(false);
        // The pool holds plain pointers to components of scene objects, so it must not be used
        // after those objects are gone.
        pool.bullets.push_back(&b);
    }
    return pool;
}

// The pointers are filled while the scene loads and refer to objects in that scene.
struct GunRig : gb::test::FightFixture {
    PlayerGun* gun = nullptr;
    BulletPool* pool = nullptr;
    gb::ui::Text* counter = nullptr;
    gb::ui::Animator* counterAnimator = nullptr;
    ShowCounter* flash = nullptr;

    /// A scene with the fitted gun `stored` at magazine level `level` shooting up into empty air.
    explicit GunRig(int stored = 7, int level = 0) {
        audio.addClip(gb::silentClip("shot", 0.05f));
        // The store keys and the stat tables are set before load, because the gun already holds
        // its full magazine when this constructor returns.
        store->setInt(gb::keys::kActiveWeapon, stored);
        // Upgrade keys count guns from 1, so gun 7 uses key 1 and gun 9 uses key 3. Level 0 writes
        // no key at all, which also keeps a club such as 3 from forming a negative key number.
        if (level) store->setInt(gb::keys::numbered(gb::keys::kGunMagazineSizeType, stored - 6), level);
        gb::game::StatTables::use(engine, shippedStats());
        load([this](Scene& s) {
            // Four bullets serve up to twenty shots: when all are flying, the pool takes back the
            // oldest, so a shot does not fail for want of a bullet.
            pool = &addPool(s, 4);
            GameObject& robot = s.createObject("Robot");
            GameObject& muzzle = s.createObject("Muzzle", &robot);
            muzzle.transform().setPosition({0, 50, 0});
            GameObject& fx = s.createObject("Flash", &muzzle);
            flash = &fx.addComponent<ShowCounter>();
            // Hidden during the build, so the first shot is the first time it is shown.
            fx.setActive(false);
            GameObject& ui = s.createObject("Counter");
            ui.addComponent<gb::ui::Element>();
            counter = &ui.addComponent<gb::ui::Text>();
            counterAnimator = &ui.addComponent<gb::ui::Animator>();
            gb::ui::Clip empty;
            empty.name = "NoBullets";
            // A looping clip keeps playing until it is stopped, so isPlaying does not depend on
            // how much time has passed.
            empty.loop = true;
            empty.track(gb::ui::Channel::Opacity, {{0, 1}, {0.5f, 0.4f}});
            counterAnimator->addClip(empty);
            gun = &robot.addComponent<PlayerGun>();
            gun->muzzle = &muzzle;
            gun->shootFlash = &fx;
            gun->bullets = pool;
            // The tags are numbered from 1 but indexed from 0: gun 8 has bullet index 1 and so
            // fires "WeaponBullet2".
            for (int i = 1; i <= 7; ++i) gun->bulletTags.push_back("WeaponBullet" + std::to_string(i));
            gun->counterText = counter;
            gun->counterAnimator = counterAnimator;
        });
    }
    // Sends the message to the gun's object instead of calling the gun, the same way the enemy gun
    // is fired further down.
    void shoot() { gun->gameObject().sendMessage("SetShootImpulse"); }
    // Reads the flag shared through the engine, not the gun's own count, so it also checks that
    // the gun publishes its state.
    bool empty() { return engine.values().get<gb::game::WeaponFlags>().isNoBullets; }
};

TEST(PlayerGunTest, TheShotSpendsABulletFiresFromTheMuzzleAndCountsIt) {
    GunRig rig(8);
    ASSERT_EQ(rig.gun->bulletsLeft, 25);
    EXPECT_EQ(rig.counter->text, "25/25");
    rig.shoot();
    EXPECT_EQ(rig.gun->bulletsLeft, 24);
    EXPECT_EQ(rig.counter->text, "24/25");
    EXPECT_EQ(rig.engine.values().get<gb::game::FightStats>().shots, 1);
    EXPECT_EQ(rig.plays("shot"), 1);
    EXPECT_EQ(rig.flash->shown, 1);
    ASSERT_EQ(rig.pool->inFlight(), 1);
    // Physics gets one frame to take up the launch before the velocity is read.
    rig.frame();
    for (Bullet* b : rig.pool->bullets) {
        // Only the fired bullet has been given a tag and a speed; the other three still wait in
        // the pool.
        if (!b->inFlight()) continue;
        EXPECT_EQ(b->gameObject().tag(), "WeaponBullet2") << "gun 8 fires the second bullet";
        EXPECT_NEAR(glm::length(b->body->velocity()), 60.0f, 0.5f) << "3 N·s on 0.05 kg";
    }
}

TEST(PlayerGunTest, TheFrameTheLastBulletIsSpentShowsZeroAndTheEmptyMagazine) {
    GunRig rig(7);
    // Nineteen of gun 7's twenty bullets, which leaves exactly one.
    for (int i = 0; i < 19; ++i) rig.shoot();
    rig.frame();
    EXPECT_EQ(rig.counter->text, "1/20");
    EXPECT_FALSE(rig.empty());
    EXPECT_FALSE(rig.counterAnimator->isPlaying("NoBullets"));
    // No frame runs after this shot, so the text, the flag and the animation must all change
    // within the shot itself. An update left to the next frame would fail here.
    rig.shoot();
    EXPECT_EQ(rig.counter->text, "0/20");
    EXPECT_TRUE(rig.empty());
    EXPECT_TRUE(rig.counterAnimator->isPlaying("NoBullets"));
}

// An empty magazine fires nothing: no bullet, no sound, no count below zero.
TEST(PlayerGunTest, AShotWithAnEmptyMagazineFiresNothing) {
    GunRig rig(7);
    for (int i = 0; i < 20; ++i) rig.shoot();
    // Sounds and flashes are noted once the magazine is empty, so the refused shot can be checked
    // for adding nothing to either.
    const int sounds = rig.plays("shot");
    const int flashes = rig.flash->shown;
    rig.seconds(3.5);  // every bullet has landed or run out
    ASSERT_EQ(rig.pool->inFlight(), 0);
    rig.shoot();
    rig.frame();
    EXPECT_EQ(rig.gun->bulletsLeft, 0);
    EXPECT_EQ(rig.counter->text, "0/20");
    EXPECT_EQ(rig.pool->inFlight(), 0);
    EXPECT_EQ(rig.plays("shot"), sounds);
    EXPECT_EQ(rig.flash->shown, flashes);
    // The refused shot is left out of the fight's statistics as well.
    EXPECT_EQ(rig.engine.values().get<gb::game::FightStats>().shots, 20);
}

TEST(PlayerGunTest, TheBulletPickupRefillsTheMagazineOnlyWhenAGunIsFitted) {
    // Gun 9 at level 2 holds 42 bullets. Five shots leave 37, and the refill brings back the full
    // 42 and updates the counter without a frame.
    GunRig gun(9, 2);
    for (int i = 0; i < 5; ++i) gun.shoot();
    gun.gun->refillMagazine();
    EXPECT_EQ(gun.gun->bulletsLeft, 42);
    EXPECT_EQ(gun.counter->text, "42/42");

    GunRig club(3);
    EXPECT_FALSE(club.gun->hasGun());
    // Sets a count no magazine gave, so a refill that ignored the missing gun would show up as a
    // change.
    club.gun->bulletsLeft = 4;
    club.gun->refillMagazine();
    EXPECT_EQ(club.gun->bulletsLeft, 4);
}

// --- bullets ---

TEST(BulletTest, ABulletInEmptyAirLeavesTheFightWhenItsLifetimeIsUp) {
    gb::test::FightFixture f;
    BulletPool* pool = nullptr;
    f.load([&](Scene& s) { pool = &addPool(s, 1); });
    pool->fire({0, 50, 0}, glm::quat(1, 0, 0, 0), "WeaponBullet1");
    // The pool helper sets no lifetime, so the bullet's own default applies. The two waits put it
    // between 2.9 and 3.1 seconds.
    f.seconds(2.9);
    EXPECT_EQ(pool->inFlight(), 1);
    f.seconds(0.2);
    EXPECT_EQ(pool->inFlight(), 0);
}

TEST(BulletTest, ABulletEndsOnItsFirstHitAndWhatItHitHearsItsTag) {
    gb::test::FightFixture f;
    BulletPool* pool = nullptr;
    StruckBy* wall = nullptr;
    f.load([&](Scene& s) {
        pool = &addPool(s, 1);
        GameObject& w = s.createObject("Wall");
        w.transform().setPosition({0, 50, 6});
        auto& body = w.addComponent<gb::Body>();
        body.isStatic = true;
        body.colliders.push_back(gb::ColliderSettings::box({2, 2, 0.05f}));
        wall = &w.addComponent<StruckBy>();
    });
    // The identity rotation launches along +z, straight at the wall.
    pool->fire({0, 50, 0}, glm::quat(1, 0, 0, 0), "EnemyBullet3");
    // The flight takes about 6 / 60 = 0.1 seconds, and the wait is still far below the lifetime,
    // so it is the hit that ends the bullet and not its age.
    f.seconds(0.25);  // 60 m/s: the thin wall is 6 m off
    EXPECT_EQ(pool->inFlight(), 0);
    ASSERT_EQ(wall->tags.size(), 1u);
    EXPECT_EQ(wall->tags.front(), "EnemyBullet3");
}

TEST(BulletTest, ARotationWithoutLengthLaunchesAlongTheWorldForward) {
    // glm takes w first, so this is the all-zero quaternion, which cannot be normalised; the
    // identity stands in for it.
    EXPECT_EQ(BulletPool::launchRotation(glm::quat(0, 0, 0, 0)), glm::quat(1, 0, 0, 0));
    // A length of 2 is enough to give a direction, so this one is scaled to length 1 instead of
    // being replaced.
    const glm::quat r = BulletPool::launchRotation(glm::quat(0, 0, 2, 0));
    EXPECT_NEAR(glm::length(r), 1.0f, 1e-6f);
}

// A pool that runs dry takes back the bullet that has flown longest instead of making another.
TEST(BulletTest, ADryPoolReusesItsOldestBullet) {
    gb::test::FightFixture f;
    BulletPool* pool = nullptr;
    f.load([&](Scene& s) { pool = &addPool(s, 3); });
    // Counted before the first shot, so the last check can show that no shot added an object to
    // the scene.
    const std::size_t objects = f.scene().objects().size();
    std::vector<Bullet*> fired;
    for (int i = 0; i < 3; ++i) {
        fired.push_back(pool->fire({0, 50, 0}, glm::quat(1, 0, 0, 0), "WeaponBullet1"));
        // A frame between shots gives the bullets different ages, so there is one clear oldest.
        f.frame();
    }
    EXPECT_EQ(pool->inFlight(), 3);
    Bullet* fourth = pool->fire({0, 50, 0}, glm::quat(1, 0, 0, 0), "WeaponBullet1");
    EXPECT_EQ(fourth, fired[0]);
    EXPECT_EQ(pool->reused(), 1);
    EXPECT_EQ(pool->inFlight(), 3);
    f.frame();
    // With frames of a sixtieth of a second, a bullet fired afresh is about 1 unit out after this
    // frame, while one that had kept its old flight would be near 4.
    EXPECT_LT(fourth->gameObject().transform().position().z, 2.0f) << "it flies afresh from the muzzle";
    EXPECT_EQ(f.scene().objects().size(), objects);
}

// --- the enemy's gun ---

struct EnemyGunCase {
    // Enemy numbers run one higher than the player's: 8 to 14 give bullets 1 to 7, so weapon 8
    // fires the first bullet here but the second in the player's hands. Numbers on either side of
    // that range fire nothing.
    int weapon;
    const char* tag;  // empty: fires nothing
};
void PrintTo(const EnemyGunCase& c, std::ostream* os) {
    *os << "weapon " << c.weapon;
}

class EnemyGunBullet : public ::testing::TestWithParam<EnemyGunCase> {};

TEST_P(EnemyGunBullet, ComesFromTheWeaponNumber) {
    gb::test::FightFixture f;
    BulletPool* pool = nullptr;
    gb::game::EnemyGun* gun = nullptr;
    f.load([&](Scene& s) {
        // One bullet for each of the two shots, so neither is reused and both can be counted in
        // flight.
        pool = &addPool(s, 2);
        GameObject& root = s.createObject("Enemy");
        GameObject& muzzle = s.createObject("Muzzle", &root);
        muzzle.transform().setPosition({0, 50, 0});
        gun = &root.addComponent<gb::game::EnemyGun>();
        gun->weaponNumber = GetParam().weapon;
        gun->muzzle = &muzzle;
        gun->bullets = pool;
        for (int i = 1; i <= 7; ++i) gun->bulletTags.push_back("EnemyBullet" + std::to_string(i));
    });
    gun->gameObject().sendMessage("SetShootImpulse");
    gun->gameObject().sendMessage("SetShootImpulse");
    // Held as a string so that the comparisons go by content and not by pointer.
    const std::string expected = GetParam().tag;
    EXPECT_EQ(gun->bulletTag(), expected);
    EXPECT_EQ(pool->inFlight(), expected.empty() ? 0 : 2) << "no magazine: every shot fires";
    for (Bullet* b : pool->bullets)
        if (b->inFlight()) {
            EXPECT_EQ(b->gameObject().tag(), expected);
        }
}

INSTANTIATE_TEST_SUITE_P(Guns, EnemyGunBullet,
                         ::testing::Values(EnemyGunCase{8, "EnemyBullet1"}, EnemyGunCase{9, "EnemyBullet2"},
                                           EnemyGunCase{14, "EnemyBullet7"}, EnemyGunCase{7, ""},
                                           EnemyGunCase{0, ""}, EnemyGunCase{15, ""}),
                         gb::test::PrintedName());

// --- the weapon spark ---

struct ContactCase {
    // The threshold of 50 is inclusive: 49.9 restarts nothing and 50.0 does.
    float speed;
    int restarts;
};
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << "speed " << c.speed;
}

class WeaponEffectContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(WeaponEffectContact, RestartsTheEffectsFromFiftyOn) {
    gb::test::FightFixture f;
    gb::game::WeaponEffect* effect = nullptr;
    std::vector<ShowCounter*> shown;
    f.load([&](Scene& s) {
        GameObject& piece = s.createObject("Club");
        effect = &piece.addComponent<gb::game::WeaponEffect>();
        for (int i = 0; i < 2; ++i) {
            GameObject& fx = s.createObject("Spark", &piece);
            shown.push_back(&fx.addComponent<ShowCounter>());
            effect->effects.push_back(&fx);
        }
    });
    gb::Collision c;
    c.relativeSpeed = GetParam().speed;
    // Called directly with a made-up collision, because physics could not be relied on to produce
    // a speed of exactly 50.
    effect->onCollisionEnter(c);
    // The extra one is the activation each spark counted when the scene loaded, as it was never
    // hidden.
    for (ShowCounter* s : shown) EXPECT_EQ(s->shown, 1 + GetParam().restarts);
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponEffectContact,
                         ::testing::Values(ContactCase{49.9f, 0}, ContactCase{50.0f, 1},
                                           ContactCase{80.0f, 1}, ContactCase{0.0f, 0}),
                         gb::test::PrintedName());

// --- the switch ---

struct SwitchRig : gb::test::FightFixture {
    gb::game::WeaponSwitch* sw = nullptr;
    GameObject* hand = nullptr;
    GameObject* holster = nullptr;
    GameObject* punch = nullptr;
    GameObject* shoot = nullptr;
    SwitchRig() {
        load([this](Scene& s) {
            GameObject& robot = s.createObject("Robot");
            hand = &s.createObject("GunInHand", &robot);
            holster = &s.createObject("GunOnHip", &robot);
            punch = &s.createObject("Punch");
            shoot = &s.createObject("Shoot");
            // The animator of the hand button is left unset here, so the first two tests also show
            // that switching works without one.
            sw = &robot.addComponent<gb::game::WeaponSwitch>();
            sw->handWeapons = hand;
            sw->pelvisWeapons = holster;
            sw->punchButton = punch;
            sw->shootButton = shoot;
        });
    }
    // Goes through the switch registered in the engine's shared values, as a button would, and
    // checks that it is this rig's own. A failed assertion leaves only this helper, and the
    // calling test carries on.
    void call(const char* op) {
        gb::Component* registered = engine.values().get<gb::game::WeaponSwitchInstance>().changeWeaponButton;
        ASSERT_EQ(registered, sw);
        registered->callOperation(op);
    }
    bool gunActive() { return engine.values().get<gb::game::WeaponFlags>().isWeaponActive; }
};

TEST(WeaponSwitchTest, EachSwitchSwapsTheButtonsAtOnceAndMovesTheGunHalfASecondLater) {
    SwitchRig rig;
    rig.call("ChangeHandButt");
    EXPECT_FALSE(rig.gunActive());
    EXPECT_TRUE(rig.punch->activeSelf());
    EXPECT_FALSE(rig.shoot->activeSelf());
    // The button swap above needed no time, but the gun moves after 0.5 seconds: it has not moved
    // at 0.45 and has by 0.55.
    rig.seconds(0.45);
    EXPECT_TRUE(rig.hand->activeSelf()) << "the arm is still on its way to the hip";
    rig.seconds(0.1);
    EXPECT_FALSE(rig.hand->activeSelf());
    EXPECT_TRUE(rig.holster->activeSelf());

    rig.call("ChangeWeaponButt");
    EXPECT_TRUE(rig.gunActive());
    EXPECT_FALSE(rig.punch->activeSelf());
    EXPECT_TRUE(rig.shoot->activeSelf());
    rig.seconds(0.55);
    EXPECT_TRUE(rig.hand->activeSelf());
    EXPECT_FALSE(rig.holster->activeSelf());
}

// Two switches within half a second: each schedules its own move, and each move follows the choice that
// stands when it runs, so the gun ends where the last switch put it.
TEST(WeaponSwitchTest, TwoSwitchesWithinHalfASecondEndWhereTheLastOnePutsTheGun) {
    SwitchRig rig;
    rig.call("ChangeHandButt");
    rig.seconds(0.2);
    rig.call("ChangeWeaponButt");
    // Now at 0.55 seconds. The move due at 0.5 came from choosing the hands, yet it leaves the gun
    // in hand because the gun was chosen again at 0.2.
    rig.seconds(0.35);  // the first move has run, with the gun chosen again
    EXPECT_TRUE(rig.hand->activeSelf());
    EXPECT_FALSE(rig.holster->activeSelf());
    rig.call("ChangeHandButt");
    // Now at 0.80. The move scheduled at 0.2 ran at 0.7 and already follows the choice made at
    // 0.55, ahead of that choice's own move.
    rig.seconds(0.25);  // the second move: the hands are chosen now
    EXPECT_FALSE(rig.hand->activeSelf());
    EXPECT_TRUE(rig.holster->activeSelf());
    // Now at 1.10, past the third move due at 1.05, which finds the gun already on the hip and
    // changes nothing.
    rig.seconds(0.3);
    EXPECT_FALSE(rig.hand->activeSelf());
    EXPECT_TRUE(rig.holster->activeSelf());
}

TEST(WeaponSwitchTest, TheEmptyGunAsksForTheHandsAndTheSwitchLeavesWithItsScene) {
    SwitchRig rig;
    GameObject& button = rig.scene().createObject("HandButton");
    button.addComponent<gb::ui::Element>();
    auto& handAnimator = button.addComponent<gb::ui::Animator>();
    gb::ui::Clip press = gb::ui::Clip::pulse();
    // The animator finds clips by name, so the pulse must carry the name that the switch plays.
    press.name = "Press";
    handAnimator.addClip(press);
    rig.sw->handButtonAnimator = &handAnimator;
    rig.call("CheckBullets");
    EXPECT_FALSE(handAnimator.isPlaying("Press")) << "a full gun asks for nothing";
    // Calls the switch itself because the helper cannot pass an argument. The 1 reports an empty
    // gun, while the call without an argument above starts nothing.
    rig.sw->callOperation("CheckBullets", 1);
    EXPECT_TRUE(handAnimator.isPlaying("Press"));
    rig.call("ChangeHandButt");
    EXPECT_FALSE(handAnimator.isPlaying("Press"));

    // Puts the gun back in hand first; after the previous call the flag is already false, and the
    // last check would prove nothing.
    rig.call("ChangeWeaponButt");
    rig.scene().destroy(rig.sw->gameObject());
    rig.frame();
    // The shared values outlive the scene, so a pointer left here would refer to a destroyed
    // component.
    EXPECT_EQ(rig.engine.values().get<gb::game::WeaponSwitchInstance>().changeWeaponButton, nullptr);
    EXPECT_FALSE(rig.gunActive()) << "the next fight's drive must not think a gun is in hand";
}

}  // namespace
