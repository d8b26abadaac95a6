#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <optional>

namespace gb::game {

class EnemyHP;
class LvlMaxEnemyCountOptimizator;
class RandomPlacementForInstantiater;

/// What a spawner writes into the enemy robot template just before it copies it.
struct EnemyLoadout {
    int bodyNum = 1, headNum = 1, pelvisNum = 1, handsNum = 1;
    /// The weapon number (0 none, 1 … 7 clubs, 8 … 14 guns); nothing leaves the template's as it was.
    std::optional<int> weaponsNum;
    bool isFromWawe = false;
    float hp = 30;
    int coinsWin = 10;
    /// Pelvis drag of the leg friction when its drag is on.
    float maxDragValue = 5;
    float distanceToPunch = 5;
    float legsMaxSpeedAnimator = 2;
    float panchMaxSpeedAnimator = 1;
    float maxSpeedAcceleration = 50;
    bool hand = true, dubina = false, weapon = false;
};

/// One row of the table of robot strength by body-part model.
struct BodyCountRow {
    int hp;
    int coinsWin;
    float runMaxSpeedAnimator;
    float legsMaxSpeedAcceleration;
    float maxDragValue;
};

/// One enemy robot of a level layout: when its object becomes active it decides the robot's loadout
/// (the fixed numbers set up in the level, or a random matching set drawn from the tables), writes it into
/// the enemy robot template and spawns one copy at a spawn point. It acts once.
class EnemiesInstantiater : public ComponentOf<EnemiesInstantiater> {
public:
    /// Writes a loadout into the template's components that only the enemy robot knows (its model
    /// display, its fighter behaviour, its leg friction). The template's EnemyHP is written here.
    using TemplateWriter = std::function<void(EnemiesInstantiater&, const EnemyLoadout&)>;
    /// Makes the robot at a spawn point and returns its root; when empty, the template is copied there.
    using SpawnStep = std::function<GameObject*(EnemiesInstantiater&, GameObject& point)>;

    /// Body-part models in the strength table (0 … 24).
    static constexpr int kBodyModels = 25;

    GameObject* _enemyTemplate = nullptr;
    RandomPlacementForInstantiater* _randomPlacement = nullptr;
    bool _isBoss = false;
    bool _isFromeWawe = false;
    int _bodyNum = 1, _headNum = 1, _pelvisNum = 1, _handsNum = 1, _weaponsNum = 0;
    /// The template's EnemyHP (found on the template when not set up).
    EnemyHP* _enemyHP = nullptr;
    int _hp = 30;
    int _coinsWin = 10;
    float _distanceToPunch = 5;
    float _runMaxSpeedAnimator = 2;
    float _punchMaxSpeedAnimator = 1;
    float _legsMaxSpeedAcceleration = 50;
    float _maxDragValue = 5;
    bool Hand = true, Dubina = false, Weapon = false;
    bool _isRandom = false;
    /// Exclusive upper bounds of the random draws of body-part model, club and gun.
    int _maxBodyPartCount = 2, _maxDubinaCount = 2, _maxWeaponCount = 9;
    /// The level's wreck limiter, handed to the robot's EnemyHP.
    LvlMaxEnemyCountOptimizator* _wreckLimiter = nullptr;
    TemplateWriter writeTemplate;
    SpawnStep spawn;

    /// The first time: decide the loadout, write it, spawn the robot.
    void onActivated() override;

    void InitializeData();
    void InitializeRandomData();
    /// Fills health, coins, speeds and drag from the strength table row `bodyPartCount` (0 … 24); another
    /// number changes nothing.
    void SetRobotConfigsByBodyCountData(int bodyPartCount);
    /// Copies the template at the boss point or a random spawn point; null when there is no point.
    GameObject* InstantiateRobot();
    GameObject* GetBossPosition() const;
    GameObject* GetRandomPositionAndRemove();
    void RemovePositionAt(int index);

    /// The loadout written last.
    const EnemyLoadout& loadout() const { return _loadout; }
    /// The robot this spawner made, if it still exists.
    GameObject* spawnedRobot() const;

    static std::optional<BodyCountRow> bodyCountRow(int bodyModel);
    /// Reach of a club 1 … 7.
    static std::optional<float> clubReach(int club);
    /// Reach and attack tempo of a gun weapon number 8 … 14.
    static std::optional<std::pair<float, float>> gunRow(int gun);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void writeLoadout();
    void guardStartHealth(int bodyModel);

    EnemyLoadout _loadout;
    bool _acted = false;
    ObjectHandle _spawned;
};

}  // namespace gb::game
