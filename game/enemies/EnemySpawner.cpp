/*
 * Decides one enemy robot's numbers, writes them into a template and spawns a copy of it.
 * Activation takes either the fixed or the random path; both gather their result in loadout_ and
 * end in writeLoadout. Writing has to come before spawnRobot, because the copy starts from what
 * the template holds at that moment. The strength, reach and tempo figures of the random path come
 * from EnemyTables.
 */
#include "game/enemies/EnemySpawner.h"

#include "engine/core/Engine.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/SpawnPointPicker.h"

#include <algorithm>

namespace gb::game {

void EnemySpawner::onActivated() {
    if (acted_) return;
    // Set before the work starts, so switching the object off and on again does not spawn a second
    // robot.
    acted_ = true;
    if (isRandom)
        initializeRandomData();
    else
        initializeData();
    spawnRobot();
}

// Changes only the spawner's own fields; nothing reaches the template until writeLoadout runs.
void EnemySpawner::applyBodyCountRow(int bodyPartCount) {
    const auto row = EnemyTables::shared(engine()).bodyCountRow(bodyPartCount);
    if (!row) return;
    hp = row->hp;
    coinReward = row->coinReward;
    runMaxSpeedAnimator = row->runMaxSpeedAnimator;
    legsMaxSpeedAcceleration = row->legsMaxSpeedAcceleration;
    maxDragValue = row->maxDragValue;
}

// The clamp keeps the row lookup in range, so the row can be read without a test: body model 30
// uses row 24, and -1 uses row 0.
void EnemySpawner::guardStartHealth(int bodyModel) {
    if (hp > 0) return;
    // A robot that starts without health ignores every hit but still counts: give it its model's health.
    const auto row = EnemyTables::shared(engine()).bodyCountRow(std::clamp(bodyModel, 0, kBodyModels - 1));
    log().warnf("Enemy spawner '{}' had start health {}; using {} of body model {}", gameObject().name(), hp,
                row->hp, bodyModel);
    hp = row->hp;
}

void EnemySpawner::initializeData() {
    guardStartHealth(bodyNum);
    loadout_.bodyNum = bodyNum;
    loadout_.headNum = headNum;
    loadout_.pelvisNum = pelvisNum;
    loadout_.handsNum = handsNum;
    loadout_.weaponsNum = weaponsNum;
    writeLoadout();
}

void EnemySpawner::initializeRandomData() {
    Random& random = engine().random();
    // Always all three draws, in this order, so one seed gives the same robots whatever the armament.
    const int r = random.range(1, maxBodyPartCount);
    const int c = random.range(1, maxClubCount);
    const int g = random.range(EnemyTables::kFirstGun, maxWeaponCount);
    // One draw sets all four parts, so the robot wears a matching set. With maxBodyPartCount at 2
    // the draw can only be 1.
    loadout_.bodyNum = loadout_.headNum = loadout_.pelvisNum = loadout_.handsNum = r;
    // If hand, club and weapon are all false, the number stays empty and the template's weapon is
    // kept.
    loadout_.weaponsNum.reset();
    if (hand) {
        loadout_.weaponsNum = 0;
    } else if (club) {
        loadout_.weaponsNum = c;
        // A club without a table row leaves distanceToPunch as it was set up.
        if (auto reach = EnemyTables::shared(engine()).clubReach(c)) distanceToPunch = *reach;
    } else if (weapon) {
        loadout_.weaponsNum = g;
        if (auto gun = EnemyTables::shared(engine()).gunRow(g)) {
            distanceToPunch = gun->first;
            punchMaxSpeedAnimator = gun->second;
        }
    }
    // The row overwrites hp, so the health guard has to come after it.
    applyBodyCountRow(r);
    guardStartHealth(r);
    writeLoadout();
}

// The callers must have filled the part and weapon numbers already; this adds the rest and passes
// the whole loadout on.
void EnemySpawner::writeLoadout() {
    loadout_.isFromWave = isFromWave;
    loadout_.hp = static_cast<float>(hp);
    loadout_.coinReward = coinReward;
    loadout_.maxDragValue = maxDragValue;
    loadout_.distanceToPunch = distanceToPunch;
    // Two fields change name on the way: runMaxSpeedAnimator becomes legsMaxSpeedAnimator, and
    // legsMaxSpeedAcceleration becomes maxSpeedAcceleration.
    loadout_.legsMaxSpeedAnimator = runMaxSpeedAnimator;
    loadout_.punchMaxSpeedAnimator = punchMaxSpeedAnimator;
    loadout_.maxSpeedAcceleration = legsMaxSpeedAcceleration;
    loadout_.hand = hand;
    loadout_.club = club;
    loadout_.weapon = weapon;
    if (!enemyHealth && enemyTemplate) enemyHealth = enemyTemplate->getComponentInChildren<EnemyHealth>(true);
    if (enemyHealth) {
        enemyHealth->hp = loadout_.hp;
        enemyHealth->coinReward = loadout_.coinReward;
    }
    if (writeTemplate) writeTemplate(*this, loadout_);
}

GameObject* EnemySpawner::bossPosition() const {
    return spawnPoints ? spawnPoints->bossPosition() : nullptr;
}

GameObject* EnemySpawner::takeRandomPosition() {
    return spawnPoints ? spawnPoints->takeRandomPosition() : nullptr;
}

void EnemySpawner::removePositionAt(int index) {
    if (spawnPoints) spawnPoints->removePositionAt(index);
}

GameObject* EnemySpawner::spawnRobot() {
    GameObject* point = isBoss ? bossPosition() : takeRandomPosition();
    // A boss without a boss point falls back to a random one; a common robot does not try the boss
    // point.
    if (!point && isBoss) point = takeRandomPosition();
    if (!point) return nullptr;
    GameObject* robot = nullptr;
    // A spawn step, when set, replaces the template copy entirely, including the activation below.
    if (spawn) {
        robot = spawn(*this, *point);
    } else if (enemyTemplate) {
        robot = &scene().instantiate(*enemyTemplate, point->transform().position(), glm::quat(1, 0, 0, 0));
        robot->setActive(true);
    }
    if (robot) spawned_ = robot;
    return robot;
}

GameObject* EnemySpawner::spawnedRobot() const {
    return spawned_.get();
}

void EnemySpawner::remapReferences(const CloneMap& map) {
    map.remap(spawnPoints);
    map.remap(enemyHealth);
}

const OperationTable* EnemySpawner::operations() const {
    // The registered names differ from the method names: SetRobotConfigsByBodyCountData runs
    // applyBodyCountRow.
    static const OperationTable table =
        OperationTable()
            .add("InitializeData", &EnemySpawner::initializeData)
            .add("InitializeRandomData", &EnemySpawner::initializeRandomData)
            .add("SetRobotConfigsByBodyCountData", &EnemySpawner::applyBodyCountRow)
            .add("RemovePositionAt", &EnemySpawner::removePositionAt);
    return &table;
}

}  // namespace gb::game
