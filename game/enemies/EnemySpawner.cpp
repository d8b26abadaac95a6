#include "game/enemies/EnemySpawner.h"

#include "engine/core/Engine.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/SpawnPointPicker.h"

#include <algorithm>

namespace gb::game {

namespace {

constexpr BodyCountRow kBodyCountTable[EnemySpawner::kBodyModels] = {
    {30, 20, 2, 50, 5},      {30, 10, 2, 50, 5},         {45, 20, 2, 50, 8.2f},     {60, 35, 1.5f, 50, 8},
    {80, 45, 1.8f, 60, 8},   {160, 120, 1.8f, 120, 20},  {120, 60, 2, 70, 10},      {145, 78, 2, 70, 10},
    {175, 95, 2.2f, 80, 10}, {500, 450, 1.8f, 160, 25},  {210, 111, 2, 70, 12},     {240, 122, 2, 65, 12},
    {320, 145, 2, 80, 15},   {1200, 1200, 1.5f, 80, 12}, {380, 180, 2.5f, 80, 10},  {450, 200, 2.5f, 80, 10},
    {580, 20, 2, 80, 15},    {2500, 2000, 2, 210, 25},   {700, 400, 2.5f, 100, 12}, {850, 480, 2, 80, 12},
    {990, 555, 2, 100, 16},  {1200, 650, 2, 90, 7},      {1480, 700, 2, 90, 12},    {2100, 777, 2, 90, 12},
    {7000, 5000, 2, 300, 30}};

constexpr float kClubReach[7] = {8, 8, 8.5f, 9, 8.5f, 9, 9.2f};
constexpr float kGunReach[7] = {50, 40, 45, 52, 55, 50, 55};
constexpr float kGunTempo[7] = {2, 0.5f, 0.8f, 1.5f, 2.2f, 1.8f, 5};
constexpr int kFirstGun = 8;
constexpr int kLastGun = 14;
constexpr int kLastClub = 7;

}  // namespace

std::optional<BodyCountRow> EnemySpawner::bodyCountRow(int bodyModel) {
    if (bodyModel < 0 || bodyModel >= kBodyModels) return std::nullopt;
    return kBodyCountTable[bodyModel];
}

std::optional<float> EnemySpawner::clubReach(int club) {
    if (club < 1 || club > kLastClub) return std::nullopt;
    return kClubReach[club - 1];
}

std::optional<std::pair<float, float>> EnemySpawner::gunRow(int gun) {
    if (gun < kFirstGun || gun > kLastGun) return std::nullopt;
    return std::pair{kGunReach[gun - kFirstGun], kGunTempo[gun - kFirstGun]};
}

void EnemySpawner::onActivated() {
    if (acted_) return;
    acted_ = true;
    if (isRandom)
        initializeRandomData();
    else
        initializeData();
    spawnRobot();
}

void EnemySpawner::applyBodyCountRow(int bodyPartCount) {
    const auto row = bodyCountRow(bodyPartCount);
    if (!row) return;
    hp = row->hp;
    coinReward = row->coinReward;
    runMaxSpeedAnimator = row->runMaxSpeedAnimator;
    legsMaxSpeedAcceleration = row->legsMaxSpeedAcceleration;
    maxDragValue = row->maxDragValue;
}

void EnemySpawner::guardStartHealth(int bodyModel) {
    if (hp > 0) return;
    // A robot that starts without health ignores every hit but still counts: give it its model's health.
    const auto row = bodyCountRow(std::clamp(bodyModel, 0, kBodyModels - 1));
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
    const int g = random.range(kFirstGun, maxWeaponCount);
    loadout_.bodyNum = loadout_.headNum = loadout_.pelvisNum = loadout_.handsNum = r;
    loadout_.weaponsNum.reset();
    if (hand) {
        loadout_.weaponsNum = 0;
    } else if (club) {
        loadout_.weaponsNum = c;
        if (auto reach = clubReach(c)) distanceToPunch = *reach;
    } else if (weapon) {
        loadout_.weaponsNum = g;
        if (auto gun = gunRow(g)) {
            distanceToPunch = gun->first;
            punchMaxSpeedAnimator = gun->second;
        }
    }
    applyBodyCountRow(r);
    guardStartHealth(r);
    writeLoadout();
}

void EnemySpawner::writeLoadout() {
    loadout_.isFromWave = isFromWave;
    loadout_.hp = static_cast<float>(hp);
    loadout_.coinReward = coinReward;
    loadout_.maxDragValue = maxDragValue;
    loadout_.distanceToPunch = distanceToPunch;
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
    if (!point && isBoss) point = takeRandomPosition();
    if (!point) return nullptr;
    GameObject* robot = nullptr;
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
    static const OperationTable table =
        OperationTable()
            .add("InitializeData", &EnemySpawner::initializeData)
            .add("InitializeRandomData", &EnemySpawner::initializeRandomData)
            .add("SetRobotConfigsByBodyCountData", &EnemySpawner::applyBodyCountRow)
            .add("RemovePositionAt", &EnemySpawner::removePositionAt);
    return &table;
}

}  // namespace gb::game
