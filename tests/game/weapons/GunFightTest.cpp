#include "app/Loadout.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyHealth.h"
#include "game/control/FightCamera.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotAssembly.h"
#include "game/robot/RobotBody.h"
#include "game/tutorials/ArenaEntry.h"
#include "game/weapons/EnemyGun.h"
#include "game/weapons/PlayerGun.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <ostream>
#include <string>
#include <vector>

// Guns in the real arena: the player's robot as the game builds it, the level's enemies, real physics.
namespace {

using gb::GameObject;
using gb::game::Enemy;
using gb::game::PlayerGun;

/// Records the tags of what struck the piece it sits on.
struct StruckBy : gb::ComponentOf<StruckBy> {
    std::vector<std::string>* tags = nullptr;
    void onCollisionEnter(const gb::Collision& c) override {
        if (tags) tags->emplace_back(c.otherTag);
    }
};

struct GunArena {
    gb::test::GameHarness h;

    /// Arena 1 on `level` with the robot of hand weapon `weapon` (-1: none); `prepare` writes upgrade keys
    /// before the fight reads them. Returns past the arena entry.
    GunArena(int level, int weapon, const std::function<void(gb::ProgressStore&)>& prepare = {}) {
        gb::app::Loadout loadout;
        loadout.models = {0, 0, 0, 0, weapon, -1, 0, -1};
        gb::app::applyLoadout(*h.store, loadout);
        if (prepare) prepare(*h.store);
        h.store->setInt(gb::keys::kArenaLevelNumber, level);
        h.registerScenes(gb::test::testContent());
        h.engine.loadScene(gb::game::scene::arena(1));
        h.frame();
        h.seconds(3.5);
        EXPECT_EQ(gb::findInScene<gb::game::ArenaEntry>(scene()), nullptr) << "the entry is over";
    }
    gb::Scene& scene() { return *h.engine.currentScene(); }
    gb::game::RobotBody& player() {
        return *scene().find("PlayerRobot")->getComponent<gb::game::RobotBody>();
    }
    PlayerGun* gun() { return gb::findInScene<PlayerGun>(scene()); }
    std::vector<Enemy*> enemies() {
        std::vector<Enemy*> out;
        for (GameObject* object : scene().objects())
            if (auto* e = object->getComponent<Enemy>(); e && object->activeInHierarchy()) out.push_back(e);
        return out;
    }
    /// Takes every enemy but `keep` out of the fight, the way the game removes a robot.
    void removeEnemiesBut(const Enemy* keep = nullptr) {
        for (Enemy* e : enemies())
            if (e != keep) scene().destroy(e->gameObject());
        h.frame();
    }
    void holdAttack(bool held) { h.engine.values().get<gb::game::DriveFlags>().punch = held; }
    const gb::game::FightStats& stats() { return h.engine.values().get<gb::game::FightStats>(); }
    float distanceTo(const Enemy& e) {
        return glm::length(e.pelvisTransform->transform().position() -
                           player().pelvis()->gameObject().transform().position());
    }
};

TEST(GunFightTest, APlayerWithGunSevenShootsAndABulletDamagesTheEnemyFromAfar) {
    GunArena a(1, 7);
    ASSERT_NE(a.gun(), nullptr);
    const std::vector<Enemy*> enemies = a.enemies();
    ASSERT_EQ(enemies.size(), 1u);
    Enemy& enemy = *enemies.front();
    const float full = enemy.health->hp;
    a.holdAttack(true);
    float distanceAtHit = 0;
    for (int frame = 0; frame < 240 && enemy.health->hp == full; ++frame) {
        a.h.frame();
        distanceAtHit = a.distanceTo(enemy);
    }
    EXPECT_LT(enemy.health->hp, full) << "a bullet took health";
    EXPECT_GT(distanceAtHit, 4.0f) << "from farther than any fist reaches";
    EXPECT_GE(a.stats().shots, 1);
    EXPECT_LT(a.gun()->bulletsLeft, a.gun()->magazineSize);
}

struct LoadoutCase {
    const char* name;
    int weapon;
    bool gun;
};
void PrintTo(const LoadoutCase& c, std::ostream* os) {
    *os << c.name;
}

class GunSwitchOnScreen : public ::testing::TestWithParam<LoadoutCase> {};

// A gun fight starts with the gun in hand, its switch and counter on screen and the camera close; fists
// and clubs never show the switch.
TEST_P(GunSwitchOnScreen, ShowsOnlyWithAGunFitted) {
    const LoadoutCase& c = GetParam();
    GunArena a(1, c.weapon);
    GameObject* panel = a.scene().find("WeaponSwitchPanel");
    EXPECT_EQ(panel && panel->activeInHierarchy(), c.gun);
    EXPECT_EQ(a.h.engine.values().get<gb::game::WeaponSwitchInstance>().changeWeaponButton != nullptr, c.gun);
    EXPECT_EQ(a.h.engine.values().get<gb::game::WeaponFlags>().isWeaponActive, c.gun);
    EXPECT_EQ(a.gun() != nullptr, c.gun);
    auto* camera = gb::findInScene<gb::game::FightCamera>(a.scene());
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->scrollDistance,
                    c.gun ? gb::game::WeaponView::shared(a.h.engine).distance : 10.5f);
    if (!c.gun) return;
    const auto& assembly = *a.player().gameObject().getComponent<gb::game::RobotAssembly>();
    EXPECT_TRUE(assembly.weapons[static_cast<std::size_t>(c.weapon)]->activeInHierarchy()) << "in hand";
    EXPECT_FALSE(assembly.pelvisWeapons[static_cast<std::size_t>(c.weapon - 7)]->activeInHierarchy());
    auto* count = a.scene().find("BulletCount")->getComponent<gb::ui::Text>();
    EXPECT_EQ(count->text,
              std::to_string(a.gun()->magazineSize) + "/" + std::to_string(a.gun()->magazineSize));

    // To the fists: the gun goes to the holster and the camera steps back.
    a.h.engine.values().get<gb::game::WeaponSwitchInstance>().changeWeaponButton->callOperation(
        "ChangeHandButt");
    a.h.seconds(0.6);
    EXPECT_FALSE(assembly.weapons[static_cast<std::size_t>(c.weapon)]->activeInHierarchy());
    EXPECT_TRUE(assembly.pelvisWeapons[static_cast<std::size_t>(c.weapon - 7)]->activeInHierarchy());
    EXPECT_FLOAT_EQ(camera->scrollDistance, 10.5f);
}

INSTANTIATE_TEST_SUITE_P(Fight, GunSwitchOnScreen,
                         ::testing::Values(LoadoutCase{"fists", -1, false}, LoadoutCase{"club 2", 2, false},
                                           LoadoutCase{"gun 7", 7, true}, LoadoutCase{"gun 13", 13, true}),
                         gb::test::PrintedName());

// Level 8's gun robot stands off at its reach and fires; its bullets strike the player's robot and take
// health, while the robot itself never comes near enough to strike with its hands.
TEST(GunFightTest, LevelEightsGunRobotShootsAndItsBulletsHurtThePlayer) {
    GunArena a(8, -1);
    Enemy* gunner = nullptr;
    for (Enemy* e : a.enemies())
        if (e->weapon) gunner = e;
    ASSERT_NE(gunner, nullptr) << "level 8 has a gun robot";
    auto* gun = gunner->gameObject().getComponent<gb::game::EnemyGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->weaponNumber, 8);
    EXPECT_EQ(gun->bulletTag(), "EnemyBullet1");
    a.removeEnemiesBut(gunner);
    std::vector<std::string> struck;
    for (gb::Body* piece : a.player().pieces) piece->gameObject().addComponent<StruckBy>().tags = &struck;
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        a.h.frame();
        closest = std::min(closest, a.distanceTo(*gunner));
    }
    EXPECT_NE(std::find(struck.begin(), struck.end(), "EnemyBullet1"), struck.end());
    EXPECT_GT(a.stats().hitsTaken, 0);
    EXPECT_GT(a.stats().damageTaken, 0.0f);
    EXPECT_GT(closest, 5.0f);
}

struct RowCase {
    const char* name;
    int magazineLevel;
    int magazine;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class MagazineRow : public ::testing::TestWithParam<RowCase> {};

// The attack held until the gun falls silent: it fires exactly the magazine, which the upgrade row sizes,
// and not one shot more.
TEST_P(MagazineRow, SizesHowManyShotsTheFightGets) {
    const RowCase& c = GetParam();
    GunArena a(1, 7, [&](gb::ProgressStore& s) {
        s.setInt(gb::keys::numbered(gb::keys::kGunMagazineSizeType, 1), c.magazineLevel);
        s.setInt(gb::keys::numbered(gb::keys::kGunSpeedType, 1), 5);
    });
    a.removeEnemiesBut();
    a.holdAttack(true);
    a.h.seconds(c.magazine / 4.0 + 4.0);
    EXPECT_EQ(a.stats().shots, c.magazine);
    EXPECT_EQ(a.gun()->bulletsLeft, 0);
    EXPECT_TRUE(a.h.engine.values().get<gb::game::WeaponFlags>().isNoBullets);
    EXPECT_EQ(a.scene().find("BulletCount")->getComponent<gb::ui::Text>()->text,
              "0/" + std::to_string(c.magazine));
}

INSTANTIATE_TEST_SUITE_P(Fight, MagazineRow,
                         ::testing::Values(RowCase{"level 1", 1, 20}, RowCase{"level 5", 5, 42}),
                         gb::test::PrintedName());

// The fire-rate row plays the shooting faster: twice the rate, about twice the shots in the same hold.
TEST(GunFightTest, TheFireRateRowFiresFaster) {
    auto shotsIn = [](int speedLevel) {
        GunArena a(1, 7, [&](gb::ProgressStore& s) {
            s.setInt(gb::keys::numbered(gb::keys::kGunSpeedType, 1), speedLevel);
        });
        a.removeEnemiesBut();
        a.holdAttack(true);
        a.h.seconds(5.0);
        return a.stats().shots;
    };
    const int slow = shotsIn(1);  // 1.0: a shot per half second
    const int fast = shotsIn(5);  // 2.0
    EXPECT_GE(slow, 8);
    EXPECT_GE(fast, slow * 17 / 10);
}

}  // namespace

namespace {

// The gun's flags outlive the arena; a fight after a gun fight whose magazine ran dry must not find the
// empty gun in hand, or its fists would be refused the attack.
TEST(GunFightTest, AFistFightAfterAnEmptyGunStillPunches) {
    GunArena a(1, 7);
    a.gun()->bulletsLeft = 0;
    a.h.frame();
    ASSERT_TRUE(a.h.engine.values().get<gb::game::WeaponFlags>().isNoBullets);
    gb::app::Loadout fists;
    fists.models = {0, 0, 0, 0, -1, -1, 0, -1};
    gb::app::applyLoadout(*a.h.store, fists);
    a.h.engine.loadScene(gb::game::scene::arena(1));
    a.h.frame();
    a.h.frame();
    const auto& flags = a.h.engine.values().get<gb::game::WeaponFlags>();
    EXPECT_FALSE(flags.isNoBullets);
    EXPECT_FALSE(flags.isWeaponActive);
    a.h.seconds(3.5);
    a.holdAttack(true);
    a.h.seconds(0.3);
    EXPECT_TRUE(a.player().bodyAnimator->getBool("Punch"));
}

}  // namespace
