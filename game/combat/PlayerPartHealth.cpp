/*
 * Works out what one robot part adds to full health and lets enemy hands wear the pool down. On
 * creation a category flag picks a key prefix, the store gives the level for that prefix and
 * model, and the table turns them into health for a sum the parts share.
 */
#include "game/combat/PlayerPartHealth.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"
#include "engine/store/ProgressStore.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/PlayerHealth.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/StatTables.h"

namespace gb::game {

namespace {

constexpr int kTypes = StatTables::kPartModels;

std::string_view keyPrefixOf(PlayerPartHealth::Category category) {
    switch (category) {
        case PlayerPartHealth::Category::Head:
            return keys::kHeadHealthType;
        case PlayerPartHealth::Category::Body:
            return keys::kBodyHealthType;
        case PlayerPartHealth::Category::Hands:
            return keys::kHandsHealthType;
        case PlayerPartHealth::Category::Legs:
            // Legs use the final return, which also covers a value outside the enum.
            break;
    }
    return keys::kLegsHealthType;
}

/// The enemy hand's nibble through a part's trigger.
constexpr float kTriggerDamage = 0.5f;

}  // namespace

std::optional<int> PlayerPartHealth::tableHealth(const StatTables& tables, Category category, int typeNum,
                                                 int level) {
    // Types count from 1 but table rows from 0, so type 3 reads row 2. The category's number is
    // the index into the table, so the enum's order must match it.
    return StatTables::cell(tables.health[static_cast<std::size_t>(category)], typeNum - 1, level);
}

void PlayerPartHealth::onCreated() {
    // The first part of a new scene starts the sum afresh, so a second fight never doubles full health.
    auto& shared = engine().values().get<PlayerHealthShared>();
    // An equal load count means the sum already belongs to this scene load, and this part adds to
    // it.
    if (shared.fullHealthSceneLoad != engine().loadHistory().size()) PlayerHealth::resetFullHealth(engine());
    if (!playerHealth) playerHealth = findInScene<PlayerHealth>(scene(), true);

    // The first flag set wins: a part marked both head and body counts as a head. With no flag
    // set, the health it already had is still added.
    if (isHead)
        calculateHeadHealth();
    else if (isBody)
        calculateBodyHealth();
    else if (isHand)
        calculateHandsHealth();
    else if (isLegs)
        calculateLegsHealth();
    shared.fullHealth += static_cast<float>(health);
}

void PlayerPartHealth::calculate(Category category) {
    // Leaving here, like a table miss below, keeps the health set beforehand.
    if (model < 1 || model > kTypes || !engine().hasStore()) return;
    level = engine().store().getInt(keys::numbered(keyPrefixOf(category), model));
    if (auto hp = tableHealth(StatTables::shared(engine()), category, model, level)) health = *hp;
}

void PlayerPartHealth::calculateHeadHealth() {
    calculate(Category::Head);
}
void PlayerPartHealth::calculateBodyHealth() {
    calculate(Category::Body);
}
void PlayerPartHealth::calculateHandsHealth() {
    calculate(Category::Hands);
}
void PlayerPartHealth::calculateLegsHealth() {
    calculate(Category::Legs);
}

void PlayerPartHealth::onTriggerEnter(const TriggerContact& contact) {
    if (contact.otherTag != tags::kEnemyHand || !playerHealth) return;
    if (engine().values().get<FightTotals>().isWon) return;  // a won fight hurts no more
    log().info("Is hart");
    // This path never starts the defeat: the next damage call does.
    playerHealth->health -= kTriggerDamage;
    // Health is changed directly here, not through takeDamage, so this path counts the hit and
    // refreshes the bar itself.
    auto& stats = engine().values().get<FightStats>();
    ++stats.hitsTaken;
    stats.damageTaken += kTriggerDamage;
    playerHealth->updateHealthBar();
}

void PlayerPartHealth::remapReferences(const CloneMap& map) {
    map.remap(playerHealth);
}

}  // namespace gb::game
