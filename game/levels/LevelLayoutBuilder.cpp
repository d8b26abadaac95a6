#include "game/levels/LevelLayoutBuilder.h"

#include "engine/core/Engine.h"
#include "game/enemies/LvlMaxEnemyCountOptimizator.h"
#include "game/enemies/RandomPlacementForInstantiater.h"
#include "game/flow/LevelTable.h"
#include "game/levels/LevelLibrary.h"

namespace gb::game {

void buildLevelLayout(Scene& scene, GameObject& layout, const LevelLayoutData& level,
                      const EnemySpawnHooks& hooks) {
    auto& placement = layout.addComponent<RandomPlacementForInstantiater>();
    for (std::size_t i = 0; i < level.spawnPoints.size(); ++i) {
        GameObject& point = scene.createObject("SpawnPoint" + std::to_string(i + 1), &layout);
        point.transform().setLocalPosition(level.spawnPoints[i]);
        placement._generalPositions.push_back(&point);
    }
    if (level.bossPoint) {
        GameObject& boss = scene.createObject("BossPoint", &layout);
        boss.transform().setLocalPosition(*level.bossPoint);
        placement._bossPosition = &boss;
    }
    auto& wrecks = layout.addComponent<LvlMaxEnemyCountOptimizator>();
    wrecks._maxEnemyCountOnLVL = level.maxEnemyCountOnLVL;

    for (std::size_t i = 0; i < level.enemies.size(); ++i) {
        const EnemySpawnData& d = level.enemies[i];
        GameObject& object = scene.createObject("Enemy" + std::to_string(i + 1), &layout);
        auto& spawner = object.addComponent<EnemiesInstantiater>();
        spawner._enemyTemplate = hooks.enemyTemplate;
        spawner._randomPlacement = &placement;
        spawner._wreckLimiter = &wrecks;
        spawner._isBoss = d.isBoss;
        spawner._isFromeWawe = d.isFromWave;
        spawner._bodyNum = d.bodyNum;
        spawner._headNum = d.headNum;
        spawner._pelvisNum = d.pelvisNum;
        spawner._handsNum = d.handsNum;
        spawner._weaponsNum = d.weaponsNum;
        spawner._hp = d.hp;
        spawner._coinsWin = d.coinsWin;
        spawner._distanceToPunch = d.distanceToPunch;
        spawner._runMaxSpeedAnimator = d.runMaxSpeedAnimator;
        spawner._punchMaxSpeedAnimator = d.punchMaxSpeedAnimator;
        spawner._legsMaxSpeedAcceleration = d.legsMaxSpeedAcceleration;
        spawner._maxDragValue = d.maxDragValue;
        spawner.Hand = d.armament == EnemyArmament::Hand;
        spawner.Dubina = d.armament == EnemyArmament::Club;
        spawner.Weapon = d.armament == EnemyArmament::Gun;
        spawner._isRandom = d.isRandom;
        spawner._maxBodyPartCount = d.maxBodyPartCount;
        spawner._maxDubinaCount = d.maxDubinaCount;
        spawner._maxWeaponCount = d.maxWeaponCount;
        spawner.writeTemplate = hooks.writeTemplate;
        spawner.spawn = hooks.spawn;
    }
}

void buildArenaLayouts(Scene& scene, int arena, const EnemySpawnHooks& hooks) {
    GameObject* layouts = scene.find("LevelLayouts");
    if (!layouts) return;
    const ArenaLevelData& data = LevelLibrary::arena(scene.engine(), arena);
    const int first = levels::firstLevelOf(arena);
    for (const LevelLayoutData& level : data.levels) {
        const int index = level.level - first;
        if (index < 0 || index >= static_cast<int>(layouts->children().size())) {
            scene.engine().log().warnf("Arena {} has no layout object for level {}", arena, level.level);
            continue;
        }
        buildLevelLayout(scene, *layouts->children()[static_cast<std::size_t>(index)], level, hooks);
    }
}

}  // namespace gb::game
