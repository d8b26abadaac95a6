#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/DeviceServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneIndex.h"
#include "scenes/GameScenes.h"
#include "tests/game/GameHarness.h"
#include "tests/support/TapOnScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace gb::test {

/// One run of the program on a data folder: engine, store, pointer input routed by the interface, a clock,
/// at 1920×1080. The arenas are stand-ins: the fight is not part of these loops, its keys are written as a
/// fight writes them.
struct GarageProcess {
    static constexpr glm::vec2 kViewport{1920, 1080};

    Engine engine{1, LogLevel::Off};
    std::unique_ptr<ProgressStore> store;
    Input input;
    ManualDeviceServices device;
    LocalAnalytics analytics;
    ui::System ui;

    explicit GarageProcess(const std::filesystem::path& dir) {
        engine.log().startCapture();
        store = ProgressStore::open(dir, engine.log(), [] { return std::string("20260101-120000"); });
        engine.setStore(store.get());
        engine.setInput(&input);
        engine.setDevice(&device);
        engine.setAnalytics(&analytics);
        scenes::registerGameScenes(engine, testContent());
        for (int a = 1; a <= 5; ++a)
            engine.registerScene(game::scene::arena(a), "arena" + std::to_string(a),
                                 [](Scene& s) { s.createObject("StandInArena"); });
    }
    void frame() {
        ui.update(engine, kViewport);
        engine.frame(1.0f / 60);
        input.beginFrame();
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
    }
    std::string sceneName() const { return engine.currentScene() ? engine.currentScene()->name() : ""; }
    GameObject* find(const std::string& name) const { return engine.currentScene()->find(name); }
    GameObject* find(const std::string& name, const std::string& path) const {
        GameObject* o = find(name);
        return o ? o->findChild(path) : nullptr;
    }
    /// A finger down and up on the middle of an object, as a player taps it.
    void tap(GameObject* object) {
        tapOnScreen(engine, ui, input, kViewport, object, [this] { frame(); });
    }
    std::string text(const std::string& name, const std::string& path) const {
        GameObject* o = find(name, path);
        return o ? o->getComponent<ui::Text>()->text : "(missing)";
    }
    bool interactable(const std::string& name) const {
        return find(name)->getComponent<ui::Button>()->interactable;
    }
};

}  // namespace gb::test
