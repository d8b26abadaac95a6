/*
 * Turns a part model's type number and stored upgrade level into health and adds it to the shared
 * full health. The adding happens in onCreated, because PlayerHP copies the finished sum into its
 * pool on its first update. During the fight an enemy hand's trigger takes a small amount straight
 * from that pool, past PlayerHP::Damage, and redraws the bar.
 */
#include "game/combat/PlayerBodyPartHp.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/PlayerHP.h"
#include "game/combat/SceneLookup.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/StatTables.h"

namespace gb::game {

namespace {

constexpr int kTypes = StatTables::kPartModels;

std::string_view keyPrefixOf(PlayerBodyPartHp::Category category) {
    switch (category) {
        case PlayerBodyPartHp::Category::Head:
            return keys::kHeadHealthType;
        case PlayerBodyPartHp::Category::Body:
            return keys::kBodyHealthType;
        case PlayerBodyPartHp::Category::Hands:
            return keys::kHandsHealthType;
        // Legs leaves the switch for the return below it, so a value outside the enumeration also
        // gets a key.
        case PlayerBodyPartHp::Category::Legs:
            break;
    }
    return keys::kLegsHealthType;
}

/// The enemy hand's nibble through a part's trigger.
constexpr float kTriggerDamage = 0.5f;

}  // namespace

// Type numbers start at 1 and table rows at 0, so type 3 reads row 2. The category's position in
// the enumeration picks the table, so the two orders must stay the same.
std::optional<int> PlayerBodyPartHp::tableHealth(const StatTables& tables, Category category, int typeNum,
                                                 int level) {
    return StatTables::cell(tables.health[static_cast<std::size_t>(category)], typeNum - 1, level);
}

void PlayerBodyPartHp::onCreated() {
    // The first part of a new scene starts the sum afresh, so a second fight never doubles full health.
    auto& shared = engine().values().get<PlayerHPShared>();
    // ResetFullHP records the size of the load history, so later parts of the same load find it
    // equal and add on. Parts worth 100 and 50 give 0, then 100, then 150.
    if (shared.fullHPSceneLoad != engine().loadHistory().size()) PlayerHP::ResetFullHP(engine());
    if (!_playerHP) _playerHP = findInScene<PlayerHP>(scene(), true);

    // The first flag that is set decides. With none set, _bodyPartHP keeps its set-up value, which
    // still goes into the sum.
    if (_isHad)
        CalculateHeadHP();
    else if (_isBody)
        CalculateBodyHP();
    else if (_isHand)
        CalculateHandsHP();
    else if (_isLegs)
        CalculateLegsHP();
    shared.playerFullHP += static_cast<float>(_bodyPartHP);
}

void PlayerBodyPartHp::calculate(Category category) {
    // Leaving here, or a table lookup that finds nothing, keeps the _bodyPartHP set up before.
    if (_bodyPartTypeNum < 1 || _bodyPartTypeNum > kTypes || !engine().hasStore()) return;
    lvl = engine().store().getInt(keys::numbered(keyPrefixOf(category), _bodyPartTypeNum));
    if (auto hp = tableHealth(StatTables::shared(engine()), category, _bodyPartTypeNum, lvl))
        _bodyPartHP = *hp;
}

void PlayerBodyPartHp::CalculateHeadHP() {
    calculate(Category::Head);
}
void PlayerBodyPartHp::CalculateBodyHP() {
    calculate(Category::Body);
}
void PlayerBodyPartHp::CalculateHandsHP() {
    calculate(Category::Hands);
}
void PlayerBodyPartHp::CalculateLegsHP() {
    calculate(Category::Legs);
}

void PlayerBodyPartHp::onTriggerEnter(const TriggerContact& contact) {
    if (contact.otherTag != tags::kEnemyHand || !_playerHP) return;
    if (engine().values().get<FightTotals>().isWon) return;  // a won fight hurts no more
    log().info("Is hart");
    // This path never starts the defeat: the next damage call does.
    _playerHP->_playerCurrentHP -= kTriggerDamage;
    auto& stats = engine().values().get<FightStats>();
    ++stats.hitsTaken;
    stats.damageTaken += kTriggerDamage;
    // PlayerHP::onPhysicsStep judges low health by the bar's fill when there is a bar, so the bar
    // has to follow the health here.
    _playerHP->UpdateHPScrollCountUI();
}

void PlayerBodyPartHp::remapReferences(const CloneMap& map) {
    map.remap(_playerHP);
}

}  // namespace gb::game
