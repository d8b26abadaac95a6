#include "app/GameApp.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/ProgramWideValues.h"
#include "game/weapons/BulletPool.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

/// Puts four gun robots (weapon 8, strong enough to last) into the running arena in place of the level's
/// own robot, through the level's spawner and the arena's enemy template, as a gun level would.
void armFourGunRobots(gb::Scene& scene) {
    auto* spawner = gb::findInScene<gb::game::EnemySpawner>(scene, true);
    if (!spawner || !spawner->writeTemplate || !spawner->spawn) return;
    std::vector<gb::GameObject*> own;
    for (gb::GameObject* object : scene.objects())
        if (object->getComponent<gb::game::Enemy>() && object->activeInHierarchy()) own.push_back(object);
    for (gb::GameObject* robot : own) scene.destroy(*robot);
    gb::game::EnemyLoadout gunner;
    gunner.bodyNum = gunner.headNum = gunner.pelvisNum = gunner.handsNum = 3;
    gunner.weaponsNum = 8;
    gunner.hand = false;
    gunner.weapon = true;
    gunner.hp = 400;
    gunner.distanceToPunch = 50;
    gunner.punchMaxSpeedAnimator = 2;
    spawner->writeTemplate(*spawner, gunner);
    for (const glm::vec3 at :
         {glm::vec3(-8, 0, 8), glm::vec3(8, 0, 8), glm::vec3(-12, 0, 2), glm::vec3(12, 0, 2)}) {
        gb::GameObject& point = scene.createObject("BenchSpawnPoint");
        point.transform().setPosition(at);
        spawner->spawn(*spawner, point);
    }
}

/// Keeps `count` extra bullets in flight across the arena, over the robots' heads and below the top of the
/// walls, where they end as real shots do.
void keepBulletsFlying(gb::Scene& scene, int count) {
    if (count <= 0) return;
    gb::GameObject* holder = scene.find("EnemyBullets");
    auto* pool = holder ? holder->getComponent<gb::game::BulletPool>() : nullptr;
    if (!pool) return;
    for (int i = pool->inFlight(); i < count; ++i) {
        const float lane = static_cast<float>(i % 10) * 3.0f - 13.5f;
        const bool alongX = i % 2 == 0;
        const glm::vec3 from = alongX ? glm::vec3(-15.5f, 2.8f, lane) : glm::vec3(lane, 2.8f, -15.5f);
        const glm::quat turn = glm::angleAxis(glm::radians(alongX ? 90.0f : 0.0f), glm::vec3(0, 1, 0));
        pool->fire(from, turn, "EnemyBullet1");
    }
}

// A gun fight in the real arena 1: four gun robots firing at the player's robot, which the bot fights with
// gun 7 (all rows at four upgrades), for 40 simulated seconds; the argument is how many bullets are
// kept flying on top of the fight's own. The counter is the fight's simulated seconds per wall second
// (the start of the game is left out).
void BM_FightGuns(benchmark::State& state) {
    double simulated = 0, wall = 0;
    const int extraBullets = static_cast<int>(state.range(0));
    for (auto _ : state) {
        gb::test::TempDir dir;
        gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), 1, 1, 40, "0,0,0,0,7,-1,0,-1", 4));
        int code = 0;
        if (!app.init(code) || !app.engine().currentScene()) {
            state.SkipWithError("the game did not start");
            return;
        }
        bool running = app.runFrame();
        armFourGunRobots(*app.engine().currentScene());
        // The robots' bullets still strike, but the player's robot never falls: every run fights the whole
        // 40 seconds, so runs compare.
        app.engine().values().get<gb::game::FightTotals>().isWon = true;
        const double simStart = app.engine().time().time();
        const auto start = std::chrono::steady_clock::now();
        while (running) {
            keepBulletsFlying(*app.engine().currentScene(), extraBullets);
            running = app.runFrame();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += app.engine().time().time() - simStart;
    }
    state.counters["sim_seconds_per_wall_second"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FightGuns)->Arg(0)->Arg(30)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
