#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/ui/Image.h"
#include "game/combat/Pickup.h"
#include "game/combat/PlayerHealth.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightScreenController.h"
#include "game/robot/RobotBody.h"
#include "game/weapons/PlayerGun.h"
#include "scenes/props/PropBuilders.h"
#include "scenes/props/PropTuning.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using gb::GameObject;
using gb::Ref;
using gb::game::FightStats;
using gb::game::Pickup;
using gb::game::PickupKind;
using gb::game::PlayerHealth;
using gb::game::PlayerHealthShared;

/// Arena 1 at level 3 with the player's robot (a gun fitted when asked), past the first frames, and
/// pickups built where the test wants them, far from the robot until it moves them onto it.
struct PickupArena {
    gb::test::GameHarness h;
    gb::Scene* scene = nullptr;
    PlayerHealth* hp = nullptr;
    gb::game::RobotBody* robot = nullptr;

    explicit PickupArena(bool gun = false) {
        h.registerScenes(gb::test::testContent());
        h.store->setInt(gb::keys::kArenaLevelNumber, 3);
        if (gun) h.store->setInt(gb::keys::kActiveWeapon, 7);
        h.engine.loadScene(gb::game::scene::arena(1));
        h.seconds(0.2);
        scene = h.engine.currentScene();
        robot = scene->find("PlayerRobot")->getComponent<gb::game::RobotBody>();
        hp = robot->gameObject().getComponent<PlayerHealth>();
    }

    Pickup& add(PickupKind kind, float delay, int coins = 20) {
        gb::game::PickupData data;
        data.kind = kind;
        data.position = {12, 0, -12};
        data.delay = delay;
        data.coins = coins;
        // Built hidden and then shown, as a scene build would, so its components start with their fields set.
        GameObject& holder = scene->createObject("TestProp");
        holder.setActive(false);
        GameObject& object =
            gb::scenes::props::buildPickup(*scene, holder, data, gb::scenes::PropTuning::shared(h.engine));
        holder.setActive(true);
        h.frame(0.01f);
        return *object.getComponent<Pickup>();
    }
    /// Moves the pickup onto the robot's pelvis and runs a step, so its trigger meets the robot's pieces.
    void touch(Pickup& pickup) {
        pickup.gameObject().transform().setPosition(robot->pelvis()->position());
        h.frame(0.01f);
        h.frame(0.01f);
    }
    /// Takes the pickup off the robot again, so the next touch is a new entry.
    void leave(Pickup& pickup) {
        pickup.gameObject().transform().setPosition({12, 1, -12});
        h.frame(0.01f);
        h.frame(0.01f);
    }
    FightStats& stats() { return h.engine.values().get<FightStats>(); }
    gb::game::PlayerGun* gun() { return gb::findInScene<gb::game::PlayerGun>(*scene); }
    gb::game::FightScreenController& hud() {
        return *gb::findInScene<gb::game::FightScreenController>(*scene);
    }
};

struct KindCase {
    PickupKind kind;
    /// Leaves the robot short of what the pickup gives.
    void (*spend)(PickupArena&);
    /// Whether the robot has what the pickup gives.
    bool (*restored)(PickupArena&);
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << gb::game::pickupKindName(c.kind);
}

constexpr int kCoins = 17;

const KindCase kKinds[] = {
    {PickupKind::Health,
     [](PickupArena& a) {
         a.hp->health = 2;
         a.hp->updateHealthBar();
     },
     [](PickupArena& a) {
         return a.hp->health == a.hp->fullHealth() && a.hp->healthBar->fillAmount == 1.0f;
     }},
    // The battery drains on from the step it was filled.
    {PickupKind::Energy, [](PickupArena& a) { a.hp->energy = 10; },
     [](PickupArena& a) {
         return a.hp->energy > a.hp->maxEnergy - 0.5f && a.hp->energyBar->fillAmount > 0.99f;
     }},
    {PickupKind::Coins, [](PickupArena& a) { a.hud().currentCoinsCount = 0; },
     [](PickupArena& a) { return a.hud().currentCoinsCount == kCoins; }},
    {PickupKind::Bullets, [](PickupArena& a) { a.gun()->bulletsLeft = 0; },
     [](PickupArena& a) {
         return a.gun()->bulletsLeft == a.gun()->magazineSize && a.gun()->magazineSize > 0;
     }},
};

class PickupKinds : public ::testing::TestWithParam<KindCase> {};

// The robot runs into the pickup before it has shown: nothing. Once shown, the first entry gives what it
// holds, counts one pickup, takes the sphere away, and the whole pickup is gone 3 s later; a robot that
// stays on the spot or comes back gets nothing more.
TEST_P(PickupKinds, NothingBeforeItsDelayThenTheFirstEntryTakesIt) {
    const KindCase& c = GetParam();
    PickupArena a(c.kind == PickupKind::Bullets);
    Pickup& pickup = a.add(c.kind, 1.0f, kCoins);
    Ref<GameObject> object = &pickup.gameObject();
    c.spend(a);
    ASSERT_FALSE(c.restored(a));

    a.touch(pickup);
    EXPECT_FALSE(pickup.isTaken());
    EXPECT_FALSE(c.restored(a)) << "its trigger is shut until the delay has passed";
    EXPECT_FALSE(pickup.sphere->activeSelf()) << "and it is not to be seen";
    a.leave(pickup);

    a.h.seconds(1.0);
    ASSERT_TRUE(pickup.isEnabled());
    EXPECT_TRUE(pickup.sphere->activeInHierarchy());
    a.touch(pickup);
    EXPECT_TRUE(pickup.isTaken());
    EXPECT_TRUE(c.restored(a));
    EXPECT_EQ(a.stats().pickups, 1);
    EXPECT_TRUE(pickup.effect->activeInHierarchy()) << "the taking effect plays";

    c.spend(a);
    a.leave(pickup);
    a.touch(pickup);
    EXPECT_FALSE(c.restored(a)) << "taken once only";
    EXPECT_EQ(a.stats().pickups, 1);
    a.h.seconds(3.1);
    EXPECT_EQ(object.get(), nullptr) << "gone 3 s after it was taken";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickupKinds, ::testing::ValuesIn(kKinds), gb::test::PrintedName());

// A health pickup taken while the low-health warning shows: the warning goes on the very next physics step.
TEST(Pickups, AHealthPickupHidesTheLowHealthWarningOnTheNextStep) {
    PickupArena a;
    Pickup& pickup = a.add(PickupKind::Health, 0);
    a.hp->health = a.hp->fullHealth() * 0.3f;
    a.hp->updateHealthBar();
    a.h.frame(0.01f);
    ASSERT_TRUE(a.hp->isLowHealth);
    ASSERT_TRUE(a.hp->lowHealthWarning->activeSelf());

    pickup.gameObject().transform().setPosition(a.robot->pelvis()->position());
    while (!pickup.isTaken() && a.h.engine.time().time() < 2) a.h.frame(0.01f);
    ASSERT_TRUE(pickup.isTaken());
    a.h.frame(0.01f);
    EXPECT_FALSE(a.hp->isLowHealth);
    EXPECT_FALSE(a.hp->lowHealthWarning->activeSelf());
}

struct RefusedCase {
    const char* name;
    PickupKind kind;
    /// Puts the robot in a state in which it cannot take the pickup, and back out of it.
    void (*unfit)(PickupArena&, bool);
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

void broken(PickupArena& a, bool on) {
    a.h.engine.values().get<PlayerHealthShared>().isBroken = on;
}

void discharged(PickupArena& a, bool on) {
    a.h.engine.values().get<PlayerHealthShared>().isNoEnergy = on;
}

class RefusedPickups : public ::testing::TestWithParam<RefusedCase> {};

// A broken or discharged robot cannot take a pickup, nor a robot without a gun bullets; the pickup is not
// used up and stays where it floats for a robot that can.
TEST_P(RefusedPickups, DoNothingAndStayForLater) {
    const RefusedCase& c = GetParam();
    PickupArena a(c.unfit != nullptr);
    Pickup& pickup = a.add(c.kind, 0);
    if (c.unfit) c.unfit(a, true);
    const float health = a.hp->health;
    a.touch(pickup);
    EXPECT_FALSE(pickup.isTaken());
    EXPECT_TRUE(pickup.sphere->activeInHierarchy());
    EXPECT_EQ(a.stats().pickups, 0);
    EXPECT_EQ(a.hud().currentCoinsCount, 0);
    EXPECT_FLOAT_EQ(a.hp->health, health);
    if (!c.unfit) return;
    c.unfit(a, false);
    a.leave(pickup);
    a.touch(pickup);
    EXPECT_TRUE(pickup.isTaken()) << "taken once the robot can";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPickups,
    ::testing::Values(RefusedCase{"health when broken", PickupKind::Health, broken},
                      RefusedCase{"coins when broken", PickupKind::Coins, broken},
                      RefusedCase{"energy when discharged", PickupKind::Energy, discharged},
                      RefusedCase{"bullets when discharged", PickupKind::Bullets, discharged},
                      RefusedCase{"bullets without a gun", PickupKind::Bullets, nullptr}),
    gb::test::PrintedName());

}  // namespace
