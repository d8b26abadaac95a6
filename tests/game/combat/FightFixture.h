#pragma once

#include "engine/audio/SilentAudio.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceServices.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <memory>
#include <string>

namespace gb::test {

/// An engine for fight tests: a store in a temporary directory, a silent mixer that records what played
/// (with the game's clips registered), a device that counts vibrations, and scenes built by the test.
struct FightFixture {
    TempDir dir;
    Engine engine{7, LogLevel::Off};
    std::unique_ptr<ProgressStore> store;
    SilentAudio audio{engine.log()};
    ManualDeviceServices device;

    FightFixture() {
        engine.log().startCapture();
        store = ProgressStore::open(dir.path(), engine.log(), [] { return std::string("20260101-120000"); });
        engine.setStore(store.get());
        engine.setAudio(&audio);
        engine.setDevice(&device);
        for (const char* clip : {"hit_light", "hit_heavy", "explosion", "coin", "star", "gong", "warning",
                                 "wave_alert", "refuse", "plasma", "victory", "defeat"})
            audio.addClip(silentClip(clip, 0.05f));
    }

    // The scene goes before the mixer and the store it uses.
    ~FightFixture() {
        if (Scene* s = engine.currentScene()) s->unload();
    }

    /// Registers `build` as scene `index` and loads it; the scene's components have started when this
    /// returns (no time has passed in it).
    Scene& load(const std::function<void(Scene&)>& build, int index = 0, const std::string& name = "test") {
        engine.registerScene(index, name, build);
        return reload(index);
    }
    /// Loads a registered scene and runs its starts.
    Scene& reload(int index = 0) {
        const bool replaces = engine.currentScene() != nullptr;
        engine.loadScene(index);
        if (replaces) engine.frame(0);  // the change happens at the end of a frame
        engine.frame(0);
        return *engine.currentScene();
    }
    Scene& scene() { return *engine.currentScene(); }
    /// One frame, and the mixer's clock with it as the app loop runs it (ends of sounds, starts close
    /// together).
    void frame(float dt = 1.0f / 60) {
        engine.frame(dt);
        audio.update(dt);
    }
    void seconds(double s, float dt = 1.0f / 60) {
        const double end = engine.time().unscaledTime() + s - 1e-9;
        while (engine.time().unscaledTime() < end) frame(dt);
    }
    /// Runs exactly `n` physics steps (frames of one step each).
    void steps(int n) {
        for (int i = 0; i < n; ++i) frame(engine.time().fixedDeltaTime());
    }
    int plays(const std::string& clip) const { return audio.playCount(clip); }
};

}  // namespace gb::test
