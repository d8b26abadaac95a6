#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"
#include "game/combat/PlayerHealth.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"
#include "game/robot/StatTables.h"
#include "game/weapons/ShieldController.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace gb::test {

/// What the store holds about the shield when a fight starts.
struct ShieldStore {
    /// "ShieldPrefs": absent, or a state.
    std::optional<int> state = 11;
    /// Stored upgrade levels of "ShieldEnabledTimeType1" and "ShieldRechargeType1"; 0 leaves a key absent.
    int timeLevel = 0;
    int rechargeLevel = 0;
    /// Every level of the shield's rows in the stat tables set to these, in place of the shipped cells.
    std::optional<float> activeTime;
    std::optional<float> rechargeRate;
    /// A hand weapon fitted (-1: fists only).
    int handWeapon = -1;
};

/// The real arena 1 on level 1 with its fight screen routed by the interface at 1920×1080, as a player
/// with the store `shield` plays it: controls are pressed by tapping them or by their keys.
struct ShieldFight {
    static constexpr glm::vec2 kViewport{1920, 1080};

    GameHarness h;
    ui::System ui;

    explicit ShieldFight(const ShieldStore& shield = {}, int level = 1) {
        h.registerScenes(testContent());
        h.store->setInt(keys::kArenaLevelNumber, level);
        if (shield.state) h.store->setInt(keys::kShieldPrefs, *shield.state);
        if (shield.timeLevel) h.store->setInt(keys::kShieldEnabledTimeType1, shield.timeLevel);
        if (shield.rechargeLevel) h.store->setInt(keys::kShieldRechargeType1, shield.rechargeLevel);
        if (shield.handWeapon >= 0) {
            h.store->setInt(keys::numbered(keys::kWeaponsPrefs, shield.handWeapon), 11);
            h.store->setInt(keys::kActiveWeapon, shield.handWeapon);
        }
        if (shield.activeTime || shield.rechargeRate) {
            game::StatTables tables = game::StatTables::shared(h.engine);
            if (shield.activeTime) tables.shieldTime.fill(*shield.activeTime);
            if (shield.rechargeRate) tables.shieldRecharge.fill(*shield.rechargeRate);
            game::StatTables::use(h.engine, std::move(tables));
        }
        h.engine.loadScene(game::scene::arena(1));
        frame();
    }

    void frame(float dt = 1.0f / 60) {
        ui.update(h.engine, kViewport);
        h.engine.frame(dt);
        h.input.beginFrame();
    }
    void seconds(double s) {
        const double end = h.engine.time().unscaledTime() + s - 1e-9;
        while (h.engine.time().unscaledTime() < end) frame();
    }
    /// Past the arena's opening, with the fight screen up.
    void startFight() { seconds(3.0); }

    Scene& scene() { return *h.engine.currentScene(); }
    game::ShieldController& controller() {
        auto* c = findInScene<game::ShieldController>(scene(), true);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    GameObject& piece() { return *controller().shield; }
    ui::Button& button() { return *controller().button; }
    game::RobotBody& robot() { return *scene().find("PlayerRobot")->getComponent<game::RobotBody>(); }
    game::PlayerHealth& health() { return *robot().gameObject().getComponent<game::PlayerHealth>(); }
    int raises() { return h.engine.values().get<game::FightStats>().shieldUses; }

    /// A finger down on the shield button, then up, as a player taps it (fails when something covers it).
    void tapShield() {
        GameObject& object = button().gameObject();
        ASSERT_TRUE(object.activeInHierarchy()) << "the shield button is not on screen";
        ui.update(h.engine, kViewport);
        const glm::vec2 at = object.getComponent<ui::Element>()->pixelRect().centre();
        GameObject* top = ui.hitTest(h.engine, at, kViewport);
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(top == &object || top->isDescendantOf(object))
            << "the shield button is covered by " << top->name();
        h.input.touchEvent(7, at, true, false);
        frame();
        h.input.touchEvent(7, at, false, true);
        frame();
    }
    /// The desktop shortcut, pressed for one frame.
    void pressShieldKey() {
        h.input.keyEvent(Key::Shift, true);
        frame();
        h.input.keyEvent(Key::Shift, false);
        frame();
    }
    /// Takes the level's robots out of the fight, for tests of the player's robot alone.
    void removeEnemies() {
        for (GameObject* o : scene().objects())
            if (o->getComponent<game::Enemy>() && o->activeInHierarchy()) o->setActive(false);
    }
    /// Runs frames until `done` holds (at most `limit` seconds); the scaled game time that took.
    template <class Done>
    double secondsUntil(Done done, double limit = 60) {
        const double start = h.engine.time().time();
        while (!done() && h.engine.time().time() - start < limit) frame();
        return h.engine.time().time() - start;
    }
    /// Seconds of physics time since the engine started.
    double physicsSeconds() {
        return static_cast<double>(h.engine.time().fixedStepCount()) * Time::kBaseFixedDeltaTime;
    }
};

}  // namespace gb::test
