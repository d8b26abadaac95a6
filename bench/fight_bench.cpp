#include "app/GameApp.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A whole headless fight of level 9 (the boss and its robots) played by the bot, from the arena's load to
// the fight's end or two simulated minutes. The counter is the simulated seconds per wall second.
void BM_FightLevel9(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        gb::test::TempDir dir;
        gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), 9, 1, 120));
        int code = 0;
        const auto start = std::chrono::steady_clock::now();
        if (!app.init(code)) {
            state.SkipWithError("the game did not start");
            return;
        }
        while (app.runFrame()) {
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += app.engine().time().time();
    }
    state.counters["sim_seconds_per_wall_second"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FightLevel9)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
