#include "app/GameApp.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

// A whole headless fight played by the bot, from the arena's load to the fight's end or two simulated
// minutes. The counter is the simulated seconds per wall second.
void runFight(benchmark::State& state, int level, const std::string& loadout, std::optional<int> upgrades) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        gb::test::TempDir dir;
        gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), level, 1, 120, loadout, upgrades));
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

// Level 9: the first boss and two robots, against the starting robot.
void BM_FightLevel9(benchmark::State& state) {
    runFight(state, 9, {}, std::nullopt);
}
BENCHMARK(BM_FightLevel9)->Iterations(3)->Unit(benchmark::kMillisecond);

// Level 111, the last boss with its crowd, against the robot a player holds by then: the last model of
// every part (the last gun in hand), every upgrade bought.
void BM_FightLevel111(benchmark::State& state) {
    runFight(state, 111, "11,11,11,11,13,4,4,0", 4);
}
BENCHMARK(BM_FightLevel111)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
