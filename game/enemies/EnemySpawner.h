#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemyTables.h"

#include <functional>
#include <optional>

namespace gb::game {

class EnemyHealth;
class SpawnPointPicker;

/// What a spawner writes into the enemy robot template just before it copies it.
struct EnemyLoadout {
    int bodyNum = 1, headNum = 1, pelvisNum = 1, handsNum = 1;
    /// The weapon number (0 none, 1 … 7 clubs, 8 … 14 guns); nothing leaves the template's as it was.
    std::optional<int> weaponsNum;
    bool isFromWave = false;
    float hp = 30;
    int coinReward = 10;
    /// Pelvis drag of the leg friction when its drag is on.
    float maxDragValue = 5;
    float distanceToPunch = 5;
    float legsMaxSpeedAnimator = 2;
    float punchMaxSpeedAnimator = 1;
    float maxSpeedAcceleration = 50;
    bool hand = true, club = false, weapon = false;
};

/// One enemy robot of a level layout: when its object becomes active it decides the robot's loadout
/// (the fixed numbers set up in the level, or a random matching set drawn from the tables), writes it into
/// the enemy robot template and spawns one copy at a spawn point. It acts once.
class EnemySpawner : public ComponentOf<EnemySpawner> {
public:
    /// Writes a loadout into the template's components that only the enemy robot knows (its model
    /// display, its fighter behaviour, its leg friction). The template's EnemyHealth is written here.
    using TemplateWriter = std::function<void(EnemySpawner&, const EnemyLoadout&)>;
    /// Makes the robot at a spawn point and returns its root; when empty, the template is copied there.
    using SpawnStep = std::function<GameObject*(EnemySpawner&, GameObject& point)>;

    /// Body-part models in the strength table (0 … 24).
    static constexpr int kBodyModels = EnemyTables::kBodyModels;

    // Plain pointers: the template and this level's spawn points live as long as the arena.
    GameObject* enemyTemplate = nullptr;
    SpawnPointPicker* spawnPoints = nullptr;
    bool isBoss = false;
    bool isFromWave = false;
    int bodyNum = 1, headNum = 1, pelvisNum = 1, handsNum = 1, weaponsNum = 0;
    /// The template's EnemyHealth (found on the template when not set up).
    EnemyHealth* enemyHealth = nullptr;
    int hp = 30;
    int coinReward = 10;
    float distanceToPunch = 5;
    float runMaxSpeedAnimator = 2;
    float punchMaxSpeedAnimator = 1;
    float legsMaxSpeedAcceleration = 50;
    float maxDragValue = 5;
    bool hand = true, club = false, weapon = false;
    bool isRandom = false;
    /// Exclusive upper bounds of the random draws of body-part model, club and gun.
    int maxBodyPartCount = 2, maxClubCount = 2, maxWeaponCount = 9;
    TemplateWriter writeTemplate;
    SpawnStep spawn;

    /// The first time: decide the loadout, write it, spawn the robot.
    void onActivated() override;

    void initializeData();
    void initializeRandomData();
    /// Fills health, coins, speeds and drag from the strength table row `bodyPartCount` (0 … 24); another
    /// number changes nothing.
    void applyBodyCountRow(int bodyPartCount);
    /// Copies the template at the boss point or a random spawn point; null when there is no point.
    GameObject* spawnRobot();
    GameObject* bossPosition() const;
    GameObject* takeRandomPosition();
    void removePositionAt(int index);

    /// The loadout written last.
    const EnemyLoadout& loadout() const { return loadout_; }
    /// The robot this spawner made, if it still exists.
    GameObject* spawnedRobot() const;

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void writeLoadout();
    void guardStartHealth(int bodyModel);

    EnemyLoadout loadout_;
    bool acted_ = false;
    /// The robot may be removed (as a wreck) while the spawner stays.
    Ref<GameObject> spawned_;
};

}  // namespace gb::game
