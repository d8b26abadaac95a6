/*
 * Turns the level data of an arena into scene objects. buildArenaLayouts pairs each level with a
 * child of "LevelLayouts", buildLevelLayout fills that child, and addEnemySpawner copies one
 * enemy's numbers into an EnemySpawner. The point picker is added before the enemies because each
 * spawner keeps a pointer to it. Nothing is cleared first, so a second call on the same scene
 * would create the objects again.
 */
#include "game/levels/LevelLayoutBuilder.h"

#include "engine/core/Engine.h"
#include "game/enemies/SpawnPointPicker.h"
#include "game/enemies/WreckLimiter.h"
#include "game/flow/LevelTable.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/WaveBuilder.h"

namespace gb::game {

EnemySpawner& addEnemySpawner(Scene& scene, GameObject& parent, std::string name, const EnemySpawnData& d,
                              SpawnPointPicker& placement, const EnemySpawnHooks& hooks) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    auto& spawner = object.addComponent<EnemySpawner>();
    spawner.enemyTemplate = hooks.enemyTemplate;
    // The spawner stores the address, so the picker must live as long as the spawner does.
    spawner.spawnPoints = &placement;
    spawner.isBoss = d.isBoss;
    spawner.isFromWave = d.isFromWave;
    spawner.bodyNum = d.bodyNum;
    spawner.headNum = d.headNum;
    spawner.pelvisNum = d.pelvisNum;
    spawner.handsNum = d.handsNum;
    spawner.weaponsNum = d.weaponsNum;
    spawner.hp = d.hp;
    spawner.coinReward = d.coinReward;
    spawner.distanceToPunch = d.distanceToPunch;
    spawner.runMaxSpeedAnimator = d.runMaxSpeedAnimator;
    spawner.punchMaxSpeedAnimator = d.punchMaxSpeedAnimator;
    spawner.legsMaxSpeedAcceleration = d.legsMaxSpeedAcceleration;
    spawner.maxDragValue = d.maxDragValue;
    // The armament becomes three flags of which at most one is true: Club gives hand false, club
    // true, weapon false.
    spawner.hand = d.armament == EnemyArmament::Hand;
    spawner.club = d.armament == EnemyArmament::Club;
    spawner.weapon = d.armament == EnemyArmament::Gun;
    spawner.isRandom = d.isRandom;
    spawner.maxBodyPartCount = d.maxBodyPartCount;
    spawner.maxClubCount = d.maxClubCount;
    spawner.maxWeaponCount = d.maxWeaponCount;
    spawner.writeTemplate = hooks.writeTemplate;
    spawner.spawn = hooks.spawn;
    return spawner;
}

void buildLevelLayout(Scene& scene, GameObject& layout, const LevelLayoutData& level,
                      const EnemySpawnHooks& hooks) {
    auto& placement = layout.addComponent<SpawnPointPicker>();
    for (std::size_t i = 0; i < level.spawnPoints.size(); ++i) {
        // Names count from 1 while the data counts from 0, so spawnPoints[0] becomes
        // "SpawnPoint1".
        GameObject& point = scene.createObject("SpawnPoint" + std::to_string(i + 1), &layout);
        point.transform().setLocalPosition(level.spawnPoints[i]);
        placement.positions.push_back(&point);
    }
    // A level without a boss point gets no object, and the picker's bossPoint is not set here.
    if (level.bossPoint) {
        GameObject& boss = scene.createObject("BossPoint", &layout);
        boss.transform().setLocalPosition(*level.bossPoint);
        placement.bossPoint = &boss;
    }
    auto& wrecks = layout.addComponent<WreckLimiter>();
    wrecks.maxWrecks = level.maxWrecks;

    for (std::size_t i = 0; i < level.enemies.size(); ++i)
        addEnemySpawner(scene, layout, "Enemy" + std::to_string(i + 1), level.enemies[i], placement, hooks);
    buildLevelWaves(scene, layout, level, hooks);
}

void buildArenaLayouts(Scene& scene, int arena, const EnemySpawnHooks& hooks) {
    GameObject* layouts = scene.find("LevelLayouts");
    if (!layouts) return;
    const ArenaLevelData& data = LevelLibrary::arena(scene.engine(), arena);
    const int first = levels::firstLevelOf(arena);
    for (const LevelLayoutData& level : data.levels) {
        // The child index counts from the arena's first level: if that is 11, level 13 fills child
        // 2.
        const int index = level.level - first;
        // The sign is tested before the cast to size_t below, where a negative index would turn
        // into a huge one. A level without a child is skipped and the rest are still built.
        if (index < 0 || index >= static_cast<int>(layouts->children().size())) {
            scene.engine().log().warnf("Arena {} has no layout object for level {}", arena, level.level);
            continue;
        }
        buildLevelLayout(scene, *layouts->children()[static_cast<std::size_t>(index)], level, hooks);
    }
}

}  // namespace gb::game
