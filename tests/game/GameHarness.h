#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/DeviceServices.h"
#include "engine/store/ProgressStore.h"
#include "scenes/GameScenes.h"
#include "tests/support/TestSupport.h"

#include <memory>

namespace gb::test {

/// The game's engine with a store in a temporary directory, injected input and a hand-set clock.
struct GameHarness {
    TempDir dir;
    Engine engine{1, LogLevel::Off};
    std::unique_ptr<ProgressStore> store;
    Input input;
    ManualDeviceServices device;
    LocalAnalytics analytics;

    GameHarness() {
        engine.log().startCapture();
        store = ProgressStore::open(dir.path(), engine.log(), [] { return std::string("20260101-120000"); });
        engine.setStore(store.get());
        engine.setInput(&input);
        engine.setDevice(&device);
        engine.setAnalytics(&analytics);
    }
    void registerScenes(const scenes::SceneContent& content = {}) {
        scenes::registerGameScenes(engine, content);
    }
    /// One frame with the input as it stands; pressed/released flags last this frame only.
    void frame(float dt = 1.0f / 60) {
        engine.frame(dt);
        // As the app loop does: the mixer's clock runs with the frames.
        if (engine.hasAudio()) engine.audio().update(dt);
        input.beginFrame();
    }
    void seconds(double s, float dt = 1.0f / 60) {
        const double end = engine.time().unscaledTime() + s - 1e-9;
        while (engine.time().unscaledTime() < end) frame(dt);
    }
    std::string sceneName() const { return engine.currentScene() ? engine.currentScene()->name() : ""; }
};

inline scenes::SceneContent testContent() {
    scenes::SceneContent c;
    c.introTime = 6.0f;
    static constexpr int kLayouts[] = {9, 16, 25, 25, 36};
    for (int i = 0; i < 5; ++i) c.arenas[i] = {i + 1, "Arena", kLayouts[i], 1.0f, {}};
    return c;
}

}  // namespace gb::test
