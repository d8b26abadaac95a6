#pragma once

#include "app/GameApp.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/ui/Element.h"
#include "engine/ui/Screen.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"
#include "game/tutorials/ArenaEntry.h"
#include "game/weapons/PlasmaAiming.h"
#include "game/weapons/PlasmaLauncher.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gb::test {

/// What the player fitted for a plasma fight: the shoulder weapon model (none when empty) and how many of
/// its recharge upgrades were bought.
struct PlasmaLoadout {
    std::optional<int> shoulderModel = 0;
    int rechargeUpgrades = 0;
};

/// Arena 1 on a level as the game builds it (real templates, HUD, physics and interface), the player's
/// robot wearing a shoulder weapon and nobody at its controls; the test taps the screen as a person would.
struct PlasmaArena {
    TempDir dir;
    std::unique_ptr<app::GameApp> app;

    explicit PlasmaArena(int level, const PlasmaLoadout& loadout = {}) {
        app::Options o;
        o.headless = true;
        o.dataDir = dir.path().string();
        o.logLevel = "off";
        o.scene = "arena1";
        o.seconds = 600;
        app = std::make_unique<app::GameApp>(o);
        int code = -1;
        if (!app->init(code)) return;
        ProgressStore& store = app->engine().store();
        store.setInt(keys::kArenaLevelNumber, level);
        if (loadout.shoulderModel) {
            store.setInt(keys::kActiveShoulderWeapon, *loadout.shoulderModel);
            if (loadout.rechargeUpgrades > 0)
                store.setInt(keys::numbered(keys::kShoulderWeaponReload, *loadout.shoulderModel + 1),
                             loadout.rechargeUpgrades + 1);
        }
        app->engine().loadScene(app->engine().sceneIndexOf("arena1"));
        app->runFrame();
    }

    Engine& engine() { return app->engine(); }
    Scene& scene() { return *engine().currentScene(); }
    double now() { return engine().time().time(); }
    double unscaledNow() { return engine().time().unscaledTime(); }
    void frame() { app->runFrame(); }
    /// Frames until `done` holds or `seconds` more of real (unscaled) time have passed; whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const double end = unscaledNow() + seconds;
        while (!done()) {
            if (unscaledNow() > end || !app->runFrame()) return false;
        }
        return true;
    }
    void run(double seconds) {
        runUntil([] { return false; }, seconds);
    }
    /// Cuts the arena's opening short with a key, as a player eager to fight does.
    void skipEntry() {
        app->input().keyEvent(Key::Enter, true);
        frame();
        app->input().keyEvent(Key::Enter, false);
        runUntil([&] { return !findInScene<game::ArenaEntry>(scene()); }, 1);
    }

    /// A finger down on the centre of `object` and up again on the next frame.
    void tap(const GameObject& object) {
        const glm::vec2 at = pixelCentre(object);
        app->input().touchEvent(kFinger, at, true, false);
        frame();
        app->input().touchEvent(kFinger, at, false, true);
        frame();
    }
    static glm::vec2 pixelCentre(const GameObject& object) {
        const ui::Screen* screen = nullptr;
        for (const GameObject* o = &object; o && !screen; o = o->parent())
            screen = o->getComponent<ui::Screen>();
        const auto* element = object.getComponent<ui::Element>();
        return screen && element ? screen->toPixels(element->screenBounds().centre()) : glm::vec2(-1);
    }

    game::PlasmaAiming* aiming() { return findInScene<game::PlasmaAiming>(scene()); }
    game::PlasmaLauncher* launcher() { return findInScene<game::PlasmaLauncher>(scene()); }
    GameObject* plasmaButton() { return scene().find("ShoulderWeaponButton"); }
    game::RobotBody* playerBody() {
        auto* hp = findInScene<game::PlayerHealth>(scene());
        return hp ? hp->gameObject().getComponent<game::RobotBody>() : nullptr;
    }
    /// The enemy robots in the arena, standing or wrecked.
    std::vector<game::Enemy*> enemies() {
        std::vector<game::Enemy*> out;
        for (GameObject* object : scene().objects())
            if (auto* e = object->getComponent<game::Enemy>(); e && object->activeInHierarchy())
                out.push_back(e);
        return out;
    }
    std::vector<game::Enemy*> standingEnemies() {
        std::vector<game::Enemy*> out;
        for (game::Enemy* e : enemies())
            if (!e->health || !e->health->isDestroyed) out.push_back(e);
        return out;
    }
    bool aimingFlag() { return engine().values().get<game::ShoulderWeaponFlags>().isShoulderWeapon; }

    static constexpr std::int64_t kFinger = 5;
};

}  // namespace gb::test
