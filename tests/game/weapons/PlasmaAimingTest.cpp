#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/ui/Build.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/weapons/PlasmaAiming.h"
#include "game/weapons/PlasmaLauncher.h"
#include "game/weapons/PlasmaProjectile.h"
#include "tests/game/combat/FightFixture.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using gb::GameObject;
using gb::Scene;
namespace game = gb::game;

/// The charge and aiming of the shoulder weapon on a fight controller of its own: the fight controls, the
/// aiming panel, the PLASMA button with its fill image, and a launcher with one projectile and a muzzle.
struct AimScene {
    game::PlasmaAiming* aiming = nullptr;
    game::PlasmaLauncher* launcher = nullptr;
    gb::ui::Button* button = nullptr;
    gb::ui::Image* fill = nullptr;
    GameObject* controls = nullptr;
    GameObject* panel = nullptr;
    GameObject* target = nullptr;
};

AimScene buildAimScene(Scene& s, float sceneRate = 0.3f) {
    AimScene a;
    auto& screen = gb::ui::Build::screen(s, "FightScreen");
    a.controls = &screen.gameObject();
    a.button =
        &gb::ui::Build::button(screen.gameObject(), "ShoulderWeaponButton", gb::ui::Place::fill(), "PLASMA");
    a.fill = &gb::ui::Build::image(a.button->gameObject(), "Fill", gb::ui::Place::fill(), {1, 1, 1, 1});
    a.panel = &gb::ui::Build::screen(s, "ShoulderWeaponPanel").gameObject();
    a.panel->setActive(false);
    GameObject& holder = s.createObject("ShoulderWeapon");
    a.aiming = &holder.addComponent<game::PlasmaAiming>();
    a.aiming->generalPanels = {a.controls};
    a.aiming->aimingPanel = a.panel;
    a.aiming->button = a.button;
    a.aiming->fillImage = a.fill;
    a.aiming->rechargeRate = sceneRate;
    a.button->bind(*a.aiming, "ShoulderWeapon");
    a.launcher = &holder.addComponent<game::PlasmaLauncher>();
    a.launcher->aiming = a.aiming;
    GameObject& shot = s.createObject("Shot", &holder);
    auto& body = shot.addComponent<gb::Body>();
    body.colliders.push_back(gb::ColliderSettings::sphere(0.1f));
    body.useGravity = false;
    auto& projectile = shot.addComponent<game::PlasmaProjectile>();
    projectile.launcher = a.launcher;
    shot.setActive(false);
    a.launcher->projectiles = {&projectile};
    GameObject& muzzle = s.createObject("Muzzle");
    muzzle.transform().setPosition({0, 1.5f, 0});
    a.launcher->muzzle = &muzzle;
    a.target = &s.createObject("Target");
    a.target->transform().setPosition({0, 1.5f, 8});
    return a;
}

/// Physics steps (frames of one step each) until the button turns interactable; -1 if it never does.
int stepsUntilCharged(gb::test::FightFixture& f, const AimScene& a, int most) {
    for (int i = 1; i <= most; ++i) {
        f.steps(1);
        if (a.button->interactable) return i;
    }
    return -1;
}

struct RechargeCase {
    std::string name;
    /// The stored shoulder weapon model (none when empty) and the stored "ShoulderWeaponReload" level of
    /// that model (none when empty).
    std::optional<int> model;
    std::optional<int> level;
    float seconds;
};

void PrintTo(const RechargeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlasmaRechargeTest : public ::testing::TestWithParam<RechargeCase> {};

// The button enables once the charge reaches 1: 1 / rate seconds of physics time at the model's and level's
// rate, and the fill image rises with the charge meanwhile.
TEST_P(PlasmaRechargeTest, TheButtonEnablesAfterOneOverTheRateSeconds) {
    const RechargeCase& c = GetParam();
    gb::test::FightFixture f;
    if (c.model) f.engine.store().setInt(gb::keys::kActiveShoulderWeapon, *c.model);
    if (c.model && c.level)
        f.engine.store().setInt(gb::keys::numbered(gb::keys::kShoulderWeaponReload, *c.model + 1), *c.level);
    AimScene a;
    // A scene value of 0.5 shows where the table leaves the rate alone.
    f.load([&](Scene& s) { a = buildAimScene(s, 0.5f); });
    f.steps(1);
    EXPECT_FALSE(a.button->interactable);
    const int steps = stepsUntilCharged(f, a, 4000);
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(steps * 0.01f, c.seconds, 0.015f) << "charged after " << steps << " steps";
    EXPECT_GT(a.fill->fillAmount, 0.98f);
}

INSTANTIATE_TEST_SUITE_P(
    Plasma, PlasmaRechargeTest,
    ::testing::Values(
        RechargeCase{"nothing stored, model 0 at level 1", std::nullopt, std::nullopt, 1 / 0.3f},
        RechargeCase{"model 0 level 1", 0, 1, 1 / 0.3f}, RechargeCase{"model 0 level 5", 0, 5, 1 / 0.7f},
        RechargeCase{"model 1 level 1", 1, 1, 25.0f}, RechargeCase{"model 2 level 3", 2, 3, 1 / 0.07f},
        RechargeCase{"model 3 level 5", 3, 5, 10.0f},
        RechargeCase{"model 4 with no level stored", 4, std::nullopt, 25.0f},
        RechargeCase{"model 0 level 6 keeps the scene rate", 0, 6, 2.0f},
        RechargeCase{"a model beyond the list reads as none", 7, 1, 1 / 0.3f}),
    gb::test::PrintedName());

/// A scene whose weapon is charged.
struct ChargedAim {
    gb::test::FightFixture f;
    AimScene a;
    explicit ChargedAim(float stepBefore = gb::Time::kBaseFixedDeltaTime) {
        f.engine.time().setFixedDeltaTime(stepBefore);
        f.load([&](Scene& s) { a = buildAimScene(s); });
        a.aiming->charge = 1;
        f.steps(1);
    }
    gb::Time& time() { return f.engine.time(); }
    bool flag() { return f.engine.values().get<game::ShoulderWeaponFlags>().isShoulderWeapon; }
};

// Pressing the button slows the game to 0.05 on a 0.001 s step, swaps the fight controls for the aiming
// panel and raises the flag the enemies show their markers by; the shot puts everything back, counts
// itself, and starts the charge again.
TEST(PlasmaAimingTest, AimingSlowsTheGameAndTheShotRestoresIt) {
    ChargedAim c;
    ASSERT_TRUE(c.a.button->interactable);
    c.a.button->click();
    EXPECT_TRUE(c.a.aiming->isAiming());
    EXPECT_TRUE(c.flag());
    EXPECT_FLOAT_EQ(c.time().timeScale(), 0.05f);
    EXPECT_FLOAT_EQ(c.time().fixedDeltaTime(), 0.001f);
    EXPECT_FALSE(c.a.controls->activeSelf());
    EXPECT_TRUE(c.a.panel->activeSelf());

    c.a.launcher->setTarget(*c.a.target);
    c.a.launcher->shoot();
    EXPECT_FALSE(c.a.aiming->isAiming());
    EXPECT_FALSE(c.flag());
    EXPECT_FLOAT_EQ(c.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(c.time().fixedDeltaTime(), 0.01f);
    EXPECT_TRUE(c.a.controls->activeSelf());
    EXPECT_FALSE(c.a.panel->activeSelf());
    EXPECT_EQ(c.a.aiming->charge, 0.0f);
    EXPECT_EQ(c.f.engine.values().get<game::FightStats>().plasmaShots, 1);
    c.f.steps(1);
    EXPECT_FALSE(c.a.button->interactable) << "charging again";
}

// Closing the aiming panel gives back the physics step that ran before, not a fixed 0.01 s; pressing the
// button again while aiming does not take the aiming step for the one to go back to.
TEST(PlasmaAimingTest, ClosingRestoresThePhysicsStepThatRanBeforeAiming) {
    ChargedAim c(0.02f);
    c.a.aiming->startAiming();
    c.a.aiming->startAiming();
    EXPECT_FLOAT_EQ(c.time().fixedDeltaTime(), 0.001f);
    c.a.aiming->closeAiming();
    EXPECT_FLOAT_EQ(c.time().fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(c.time().timeScale(), 1.0f);
    EXPECT_EQ(c.f.engine.values().get<game::FightStats>().plasmaShots, 0) << "closing fires nothing";
    EXPECT_TRUE(c.a.aiming->isCharged()) << "the charge waits for the next aim";
}

// The weapon fires only from an aim: a marker tapped once the aim is over (or before the shot is charged)
// fires nothing, so no shot is ever free.
TEST(PlasmaAimingTest, NoShotWithoutAnAim) {
    gb::test::FightFixture f;
    AimScene a;
    f.load([&](Scene& s) { a = buildAimScene(s); });
    f.steps(10);
    a.aiming->startAiming();
    EXPECT_FALSE(a.aiming->isAiming()) << "not charged yet";
    a.launcher->setTarget(*a.target);
    a.launcher->shoot();
    EXPECT_EQ(f.engine.values().get<game::FightStats>().plasmaShots, 0);
    EXPECT_FALSE(a.launcher->projectile->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f.engine.time().timeScale(), 1.0f);
}

// The victory (or a way out of the arena) clears the flag and puts time back itself; the aiming panel
// then gives the controls back and leaves time as it was put.
TEST(PlasmaAimingTest, AnAimEndedElsewhereGivesTheControlsBack) {
    ChargedAim c;
    c.a.aiming->startAiming();
    c.time().resetScale();
    c.f.engine.values().get<game::ShoulderWeaponFlags>().isShoulderWeapon = false;
    c.time().setTimeScale(0.5f);
    c.f.frame();
    EXPECT_FALSE(c.a.aiming->isAiming());
    EXPECT_TRUE(c.a.controls->activeSelf());
    EXPECT_FALSE(c.a.panel->activeSelf());
    EXPECT_FLOAT_EQ(c.time().timeScale(), 0.5f) << "time is left to whoever ended the aim";
}

// The robot breaking (or its battery running out) while aiming ends the aim: a defeat panel never opens
// under a slowed fight.
TEST(PlasmaAimingTest, DefeatWhileAimingEndsTheAim) {
    for (bool broken : {true, false}) {
        ChargedAim c;
        c.a.aiming->startAiming();
        auto& hp = c.f.engine.values().get<game::PlayerHealthShared>();
        (broken ? hp.isBroken : hp.isNoEnergy) = true;
        c.f.frame();
        EXPECT_FALSE(c.a.aiming->isAiming()) << (broken ? "broken" : "no energy");
        EXPECT_FALSE(c.flag());
        EXPECT_FLOAT_EQ(c.time().timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(c.time().fixedDeltaTime(), 0.01f);
        hp = {};
    }
}

// A scene that goes while aiming (a restart, a test loading another) does not leave the next one slowed.
TEST(PlasmaAimingTest, ASceneThatGoesWhileAimingLeavesNormalTime) {
    ChargedAim c;
    c.a.aiming->startAiming();
    c.f.load([](Scene& s) { s.createObject("Elsewhere"); }, 1, "other");
    EXPECT_FLOAT_EQ(c.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(c.time().fixedDeltaTime(), 0.01f);
    EXPECT_FALSE(c.flag());
}

}  // namespace
