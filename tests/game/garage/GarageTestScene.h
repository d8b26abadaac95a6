#pragma once

#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/ProgramWideValues.h"
#include "tests/game/GameHarness.h"

#include <functional>

namespace gb::test {

/// A harness that builds one small scene of garage components, so each test holds only what it checks.
struct GarageTestScene : GameHarness {
    static constexpr int kIndex = 20;
    Scene* scene = nullptr;

    /// Builds the scene with `build`, loads it and runs its first frame (onCreated, enable, start).
    Scene& load(std::function<void(Scene&)> build) {
        engine.registerScene(kIndex, "garage-test", std::move(build));
        engine.loadScene(kIndex);
        scene = engine.currentScene();
        frame();
        return *scene;
    }
    ProgressStore& keys() { return *store; }
    game::WalletTotals& wallet() { return engine.values().get<game::WalletTotals>(); }
};

}  // namespace gb::test
