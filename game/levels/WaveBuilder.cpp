#include "game/levels/WaveBuilder.h"

#include "engine/core/Scene.h"
#include "game/combat/SoundSource.h"
#include "game/enemies/SpawnClearance.h"
#include "game/enemies/SpawnPointPicker.h"
#include "game/enemies/WaveManager.h"
#include "game/levels/LevelLayoutBuilder.h"
#include "game/levels/WaveDisplay.h"

#include <glm/gtc/quaternion.hpp>

namespace gb::game {

namespace {

/// How far from every robot a released robot must appear (m): a robot is about a metre across and its arms
/// swing another metre out, so two robots this far apart cannot start inside each other.
constexpr float kSpawnClearance = 2.5f;

/// The level's spawn step for robots that come into a running fight: the point the spawner drew, unless
/// a robot stands on it, then the level's clearest point.
EnemySpawner::SpawnStep clearSpawnStep(const EnemySpawnHooks& hooks, std::vector<GameObject*> points) {
    return [inner = hooks.spawn, points = std::move(points)](EnemySpawner& spawner,
                                                             GameObject& drawn) -> GameObject* {
        GameObject& point = clearSpawnPoint(spawner.scene(), points, drawn, kSpawnClearance);
        if (inner) return inner(spawner, point);
        if (!spawner.enemyTemplate) return nullptr;
        GameObject& robot = spawner.scene().instantiate(*spawner.enemyTemplate, point.transform().position(),
                                                        glm::quat(1, 0, 0, 0));
        robot.setActive(true);
        return &robot;
    };
}

}  // namespace

void buildLevelWaves(Scene& scene, GameObject& layout, const LevelLayoutData& level,
                     const EnemySpawnHooks& hooks) {
    const LevelWaveData& data = level.waves;
    if (!data.present()) return;
    auto* placement = layout.getComponent<SpawnPointPicker>();
    if (!placement) return;
    // Every point of the level, taken before the layout's robots use any up.
    std::vector<GameObject*> points = placement->positions;
    if (placement->bossPoint) points.push_back(placement->bossPoint);
    EnemySpawnHooks waveHooks = hooks;
    waveHooks.spawn = clearSpawnStep(hooks, points);

    GameObject& managerObject = scene.createObject("WaveManager", &layout);
    auto& sound = managerObject.addComponent<SoundSource>();
    sound.priority = 64;
    auto& manager = managerObject.addComponent<WaveManager>();
    manager.sound = &sound;
    manager.wavesCount = static_cast<int>(data.waves.size());
    manager.timeToNewWave = data.timeToNewWave;
    manager.warningSeconds = data.warningSeconds;
    for (std::size_t w = 0; w < data.waves.size(); ++w) {
        GameObject& wave = scene.createObject("Wave" + std::to_string(w + 1), &layout);
        wave.setActive(false);
        for (std::size_t r = 0; r < data.waves[w].size(); ++r) {
            EnemySpawnData robot = data.waves[w][r];
            robot.isFromWave = true;
            addEnemySpawner(scene, wave, "Enemy" + std::to_string(r + 1), robot, *placement, waveHooks);
        }
        manager.waveObjects.push_back(&wave);
    }
    buildWaveDisplay(scene, manager);
}

}  // namespace gb::game
