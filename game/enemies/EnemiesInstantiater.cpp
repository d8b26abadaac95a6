/*
 * Decides one enemy's loadout, writes it into the shared robot template and spawns a robot from
 * it. Activation runs this once: the fixed or random numbers are settled in the spawner's own
 * fields, writeLoadout copies them to _loadout and on to the template, and InstantiateRobot makes
 * the robot at a spawn point. The order matters, because a copy only carries what the template
 * held when it was made.
 */
#include "game/enemies/EnemiesInstantiater.h"

#include "engine/core/Engine.h"
#include "game/combat/EnemyHP.h"
#include "game/enemies/LvlMaxEnemyCountOptimizator.h"
#include "game/enemies/RandomPlacementForInstantiater.h"

#include <algorithm>

namespace gb::game {

namespace {

// Indexed by body model, with the columns in the field order of BodyCountRow. Raising kBodyModels
// without adding a row would leave a row of zeros, health included.
constexpr BodyCountRow kBodyCountTable[EnemiesInstantiater::kBodyModels] = {
    {30, 20, 2, 50, 5},      {30, 10, 2, 50, 5},         {45, 20, 2, 50, 8.2f},     {60, 35, 1.5f, 50, 8},
    {80, 45, 1.8f, 60, 8},   {160, 120, 1.8f, 120, 20},  {120, 60, 2, 70, 10},      {145, 78, 2, 70, 10},
    {175, 95, 2.2f, 80, 10}, {500, 450, 1.8f, 160, 25},  {210, 111, 2, 70, 12},     {240, 122, 2, 65, 12},
    {320, 145, 2, 80, 15},   {1200, 1200, 1.5f, 80, 12}, {380, 180, 2.5f, 80, 10},  {450, 200, 2.5f, 80, 10},
    {580, 20, 2, 80, 15},    {2500, 2000, 2, 210, 25},   {700, 400, 2.5f, 100, 12}, {850, 480, 2, 80, 12},
    {990, 555, 2, 100, 16},  {1200, 650, 2, 90, 7},      {1480, 700, 2, 90, 12},    {2100, 777, 2, 90, 12},
    {7000, 5000, 2, 300, 30}};

// Club n sits at index n - 1.
constexpr float kClubReach[7] = {8, 8, 8.5f, 9, 8.5f, 9, 9.2f};
// Gun n sits at index n - 8 in both gun tables: gun 9 has reach 40 and tempo 0.5.
constexpr float kGunReach[7] = {50, 40, 45, 52, 55, 50, 55};
constexpr float kGunTempo[7] = {2, 0.5f, 0.8f, 1.5f, 2.2f, 1.8f, 5};
constexpr int kFirstGun = 8;
constexpr int kLastGun = 14;
constexpr int kLastClub = 7;

}  // namespace

std::optional<BodyCountRow> EnemiesInstantiater::bodyCountRow(int bodyModel) {
    if (bodyModel < 0 || bodyModel >= kBodyModels) return std::nullopt;
    return kBodyCountTable[bodyModel];
}

std::optional<float> EnemiesInstantiater::clubReach(int club) {
    if (club < 1 || club > kLastClub) return std::nullopt;
    return kClubReach[club - 1];
}

std::optional<std::pair<float, float>> EnemiesInstantiater::gunRow(int gun) {
    if (gun < kFirstGun || gun > kLastGun) return std::nullopt;
    return std::pair{kGunReach[gun - kFirstGun], kGunTempo[gun - kFirstGun]};
}

void EnemiesInstantiater::onActivated() {
    // Marked before the work starts, so activating the object again does not spawn a second robot.
    if (_acted) return;
    _acted = true;
    if (_isRandom)
        InitializeRandomData();
    else
        InitializeData();
    InstantiateRobot();
}

void EnemiesInstantiater::SetRobotConfigsByBodyCountData(int bodyPartCount) {
    const auto row = bodyCountRow(bodyPartCount);
    if (!row) return;
    _hp = row->hp;
    _coinsWin = row->coinsWin;
    _runMaxSpeedAnimator = row->runMaxSpeedAnimator;
    _legsMaxSpeedAcceleration = row->legsMaxSpeedAcceleration;
    _maxDragValue = row->maxDragValue;
}

void EnemiesInstantiater::guardStartHealth(int bodyModel) {
    if (_hp > 0) return;
    // A robot that starts without health ignores every hit but still counts: give it its model's health.
    const auto row = bodyCountRow(std::clamp(bodyModel, 0, kBodyModels - 1));
    log().warnf("Enemy spawner '{}' had start health {}; using {} of body model {}", gameObject().name(), _hp,
                row->hp, bodyModel);
    _hp = row->hp;
}

void EnemiesInstantiater::InitializeData() {
    // Must come before writeLoadout, which copies _hp into the loadout.
    guardStartHealth(_bodyNum);
    _loadout.bodyNum = _bodyNum;
    _loadout.headNum = _headNum;
    _loadout.pelvisNum = _pelvisNum;
    _loadout.handsNum = _handsNum;
    _loadout.weaponsNum = _weaponsNum;
    writeLoadout();
}

void EnemiesInstantiater::InitializeRandomData() {
    Random& random = engine().random();
    // Always all three draws, in this order, so one seed gives the same robots whatever the armament.
    const int r = random.range(1, _maxBodyPartCount);
    const int c = random.range(1, _maxDubinaCount);
    const int g = random.range(kFirstGun, _maxWeaponCount);
    _loadout.bodyNum = _loadout.headNum = _loadout.pelvisNum = _loadout.handsNum = r;
    // With none of the three armament flags set, the number stays empty and the template keeps its
    // weapon.
    _loadout.weaponsNum.reset();
    if (Hand) {
        _loadout.weaponsNum = 0;
    } else if (Dubina) {
        _loadout.weaponsNum = c;
        // Only the reach changes for a club (club 3 gives 8.5); the configured attack tempo stays,
        // and bare hands keep both configured values.
        if (auto reach = clubReach(c)) _distanceToPunch = *reach;
    } else if (Weapon) {
        _loadout.weaponsNum = g;
        if (auto gun = gunRow(g)) {
            _distanceToPunch = gun->first;
            _punchMaxSpeedAnimator = gun->second;
        }
    }
    // Replaces the configured health, coins, speeds and drag. A model beyond the table leaves them
    // as they were, which is when the health guard below can matter.
    SetRobotConfigsByBodyCountData(r);
    guardStartHealth(r);
    writeLoadout();
}

void EnemiesInstantiater::writeLoadout() {
    _loadout.isFromWawe = _isFromeWawe;
    _loadout.hp = static_cast<float>(_hp);
    _loadout.coinsWin = _coinsWin;
    _loadout.maxDragValue = _maxDragValue;
    _loadout.distanceToPunch = _distanceToPunch;
    _loadout.legsMaxSpeedAnimator = _runMaxSpeedAnimator;
    _loadout.panchMaxSpeedAnimator = _punchMaxSpeedAnimator;
    _loadout.maxSpeedAcceleration = _legsMaxSpeedAcceleration;
    _loadout.hand = Hand;
    _loadout.dubina = Dubina;
    _loadout.weapon = Weapon;
    // Looked up once and kept for later writes.
    if (!_enemyHP && _enemyTemplate) _enemyHP = _enemyTemplate->getComponentInChildren<EnemyHP>(true);
    if (_enemyHP) {
        _enemyHP->hp = _loadout.hp;
        _enemyHP->_coinsWin = _loadout.coinsWin;
        // Without a limiter here, the one already set on the template's EnemyHP stays.
        if (_wreckLimiter) _enemyHP->_maxEnemyCountOptimizator = _wreckLimiter;
    }
    // Runs last, when the loadout is complete.
    if (writeTemplate) writeTemplate(*this, _loadout);
}

GameObject* EnemiesInstantiater::GetBossPosition() const {
    return _randomPlacement ? _randomPlacement->GetBossPosition() : nullptr;
}

GameObject* EnemiesInstantiater::GetRandomPositionAndRemove() {
    return _randomPlacement ? _randomPlacement->GetRandomPositionAndRemove() : nullptr;
}

void EnemiesInstantiater::RemovePositionAt(int index) {
    if (_randomPlacement) _randomPlacement->RemovePositionAt(index);
}

GameObject* EnemiesInstantiater::InstantiateRobot() {
    GameObject* point = _isBoss ? GetBossPosition() : GetRandomPositionAndRemove();
    // A boss without a boss point falls back to a random one; other robots go straight to a random
    // point.
    if (!point && _isBoss) point = GetRandomPositionAndRemove();
    if (!point) return nullptr;
    GameObject* robot = nullptr;
    // The spawn step, when set, takes over completely, so placing and activating the robot are
    // then its job. Otherwise the template is copied unrotated at the point.
    if (spawn) {
        robot = spawn(*this, *point);
    } else if (_enemyTemplate) {
        robot = &scene().instantiate(*_enemyTemplate, point->transform().position(), glm::quat(1, 0, 0, 0));
        // The copy is switched on explicitly, so the template itself may be kept inactive.
        robot->setActive(true);
    }
    // Kept as a handle rather than a pointer, since the robot can be destroyed while the spawner
    // lives on; spawnedRobot resolves it anew on each call.
    if (robot) _spawned = robot->handle();
    return robot;
}

GameObject* EnemiesInstantiater::spawnedRobot() const {
    return scene().resolve(_spawned);
}

void EnemiesInstantiater::remapReferences(const CloneMap& map) {
    map.remap(_randomPlacement);
    map.remap(_enemyHP);
    map.remap(_wreckLimiter);
}

const OperationTable* EnemiesInstantiater::operations() const {
    // Built on the first call and shared by all spawners.
    static const OperationTable table =
        OperationTable()
            .add("InitializeData", &EnemiesInstantiater::InitializeData)
            .add("InitializeRandomData", &EnemiesInstantiater::InitializeRandomData)
            .add("SetRobotConfigsByBodyCountData", &EnemiesInstantiater::SetRobotConfigsByBodyCountData)
            .add("RemovePositionAt", &EnemiesInstantiater::RemovePositionAt);
    return &table;
}

}  // namespace gb::game
