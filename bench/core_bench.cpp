/*
 * Measures three costs of the engine core: updating components, firing delayed calls and resuming
 * routines. Each benchmark builds its own engine and scene and runs one frame before timing
 * starts, so set-up stays out of the measured loop. The small components only count their calls,
 * which leaves the engine's own overhead as nearly all of the cost.
 */
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

struct EmptyUpdate : gb::ComponentOf<EmptyUpdate> {
    int frames = 0;
    void onFrame() override { ++frames; }
};

struct Ping : gb::ComponentOf<Ping> {
    int calls = 0;
    void tick() { ++calls; }
    // The name given here is the one invoke looks for, so the two strings must match. The static
    // table is built once and shared by all instances.
    const gb::OperationTable* operations() const override {
        static const gb::OperationTable table = gb::OperationTable().add("Tick", &Ping::tick);
        return &table;
    }
};

struct Waiter : gb::ComponentOf<Waiter> {
    long resumes = 0;
    gb::Routine loop() {
        // Never finishes, so a routine started once can be resumed on every pass.
        for (;;) {
            co_await gb::NextFrame{};
            ++resumes;
        }
    }
};

void BM_Frame10kComponents(benchmark::State& state) {
    gb::Engine engine(1, gb::LogLevel::Warn);
    engine.registerScene(0, "bench", [](gb::Scene& scene) {
        for (int i = 0; i < 1000; ++i) {
            auto& object = scene.createObject("o");
            for (int k = 0; k < 10; ++k) object.addComponent<EmptyUpdate>();
        }
    });
    engine.loadScene(0);
    engine.frame(1.0f / 60);
    for (auto _ : state) engine.frame(1.0f / 60);
    // 1,000 objects times 10 components; keep this in step with the loops above.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10kComponents);

// One delayed call scheduled and fired, per iteration.
void BM_DelayedCall(benchmark::State& state) {
    gb::Engine engine(1, gb::LogLevel::Warn);
    // Stays null until the scene's builder has run.
    Ping* ping = nullptr;
    engine.registerScene(0, "bench",
                         [&](gb::Scene& scene) { ping = &scene.createObject("p").addComponent<Ping>(); });
    engine.loadScene(0);
    engine.frame(1.0f / 60);
    for (auto _ : state) {
        ping->invoke("Tick", 0.0f);
        ping->scene().runScheduled();
    }
    benchmark::DoNotOptimize(ping->calls);
}
BENCHMARK(BM_DelayedCall);

// One routine resumption, per iteration (1,000 routines waiting a frame each, resumed in one pass).
void BM_RoutineResume(benchmark::State& state) {
    gb::Engine engine(1, gb::LogLevel::Warn);
    Waiter* waiter = nullptr;
    engine.registerScene(0, "bench",
                         [&](gb::Scene& scene) { waiter = &scene.createObject("w").addComponent<Waiter>(); });
    engine.loadScene(0);
    engine.frame(1.0f / 60);
    for (int i = 0; i < 1000; ++i) waiter->startRoutine(waiter->loop());
    for (auto _ : state) waiter->scene().runScheduled();
    state.SetItemsProcessed(state.iterations() * 1000);
    benchmark::DoNotOptimize(waiter->resumes);
}
BENCHMARK(BM_RoutineResume);

}  // namespace
