#include "game/combat/PlayerBodyPartHp.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/PlayerHP.h"
#include "game/combat/SceneLookup.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"

#include <algorithm>

namespace gb::game {

namespace {

constexpr int kTypes = 12;
/// Health by type 1 … 12 and health level 1 … 5 (level 0, an absent key, reads as 1).
using HealthTable = int[kTypes][5];

constexpr HealthTable kHeadHealth = {{3, 4, 5, 6, 7},      {7, 8, 10, 12, 14},   {10, 12, 14, 17, 20},
                                     {9, 11, 13, 16, 19},  {14, 17, 20, 24, 28}, {15, 18, 22, 26, 31},
                                     {18, 22, 26, 31, 37}, {21, 25, 30, 36, 43}, {28, 34, 41, 49, 59},
                                     {30, 36, 43, 52, 62}, {38, 46, 55, 65, 78}, {45, 56, 67, 80, 96}};
constexpr HealthTable kBodyHealth = {{5, 6, 7, 8, 10},     {9, 11, 13, 16, 19},  {12, 14, 17, 20, 24},
                                     {11, 13, 16, 19, 23}, {18, 22, 26, 31, 37}, {17, 20, 24, 29, 35},
                                     {22, 26, 31, 37, 44}, {23, 28, 34, 41, 49}, {32, 38, 46, 55, 66},
                                     {34, 41, 49, 59, 71}, {44, 53, 64, 77, 92}, {55, 64, 77, 92, 111}};
constexpr HealthTable kHandsHealth = {{3, 4, 5, 6, 7},      {5, 6, 7, 8, 10},     {8, 10, 12, 14, 17},
                                      {7, 8, 10, 12, 14},   {10, 12, 14, 17, 20}, {10, 12, 14, 17, 20},
                                      {15, 18, 22, 26, 31}, {17, 20, 24, 29, 35}, {18, 22, 26, 31, 37},
                                      {22, 26, 31, 37, 44}, {29, 35, 42, 50, 60}, {35, 42, 50, 60, 72}};
constexpr HealthTable kLegsHealth = {{3, 4, 5, 6, 7},      {5, 6, 7, 8, 10},     {8, 10, 12, 14, 17},
                                     {7, 8, 10, 12, 14},   {11, 13, 16, 19, 23}, {10, 12, 14, 17, 20},
                                     {15, 18, 22, 26, 31}, {17, 20, 24, 29, 35}, {20, 24, 29, 35, 42},
                                     {22, 26, 31, 37, 44}, {29, 35, 42, 50, 60}, {35, 42, 50, 60, 72}};

const HealthTable& tableOf(PlayerBodyPartHp::Category category) {
    switch (category) {
        case PlayerBodyPartHp::Category::Head:
            return kHeadHealth;
        case PlayerBodyPartHp::Category::Body:
            return kBodyHealth;
        case PlayerBodyPartHp::Category::Hands:
            return kHandsHealth;
        case PlayerBodyPartHp::Category::Legs:
            break;
    }
    return kLegsHealth;
}

std::string_view keyPrefixOf(PlayerBodyPartHp::Category category) {
    switch (category) {
        case PlayerBodyPartHp::Category::Head:
            return keys::kHeadHealthType;
        case PlayerBodyPartHp::Category::Body:
            return keys::kBodyHealthType;
        case PlayerBodyPartHp::Category::Hands:
            return keys::kHandsHealthType;
        case PlayerBodyPartHp::Category::Legs:
            break;
    }
    return keys::kLegsHealthType;
}

/// The enemy hand's nibble through a part's trigger.
constexpr float kTriggerDamage = 0.5f;

}  // namespace

std::optional<int> PlayerBodyPartHp::tableHealth(Category category, int typeNum, int level) {
    if (typeNum < 1 || typeNum > kTypes || level < 0 || level > 5) return std::nullopt;
    return tableOf(category)[typeNum - 1][std::max(level, 1) - 1];
}

void PlayerBodyPartHp::awake() {
    // The first part of a new scene starts the sum afresh, so a second fight never doubles full health.
    auto& shared = engine().values().get<PlayerHPShared>();
    if (shared.fullHPSceneLoad != engine().loadHistory().size()) PlayerHP::ResetFullHP(engine());
    if (!_playerHP) _playerHP = findInScene<PlayerHP>(scene(), true);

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
    if (_bodyPartTypeNum < 1 || _bodyPartTypeNum > kTypes || !engine().hasStore()) return;
    lvl = engine().store().getInt(keys::numbered(keyPrefixOf(category), _bodyPartTypeNum));
    if (auto hp = tableHealth(category, _bodyPartTypeNum, lvl)) _bodyPartHP = *hp;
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
    _playerHP->UpdateHPScrollCountUI();
}

void PlayerBodyPartHp::remapReferences(const CloneMap& map) {
    map.remap(_playerHP);
}

}  // namespace gb::game
