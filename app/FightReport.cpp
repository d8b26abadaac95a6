/*
 * Gathers one fight's result into a flat JSON object from three sources: components found in the
 * arena, the progress store and the FightStats counters.
 */
#include "app/FightReport.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"
#include "engine/store/ProgressStore.h"
#include "game/combat/PlayerHealth.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/VictoryTracker.h"

namespace gb::app {

nlohmann::json fightReport(Engine& engine, Scene* arena, bool victory) {
    // Either lookup may give null, as may the arena itself; the fields below then fall back to
    // zero, so the set of keys stays the same.
    auto* victoryTracker = arena ? findInScene<game::VictoryTracker>(*arena) : nullptr;
    auto* hp = arena ? findInScene<game::PlayerHealth>(*arena) : nullptr;
    const ProgressStore& store = engine.store();
    const auto& stats = engine.values().get<game::FightStats>();
    // GameApp::printAutoplayResult fills in these same keys when a garage run has no fight to
    // report, so a new key belongs there too.
    nlohmann::json r;
    r["victory"] = victory;
    r["stars"] = store.getInt(keys::kStarsCount);
    r["kills"] = victoryTracker ? victoryTracker->killsCount : 0;
    r["enemies"] = victoryTracker ? static_cast<int>(victoryTracker->enemiesCount()) : 0;
    r["coins"] = store.getInt(keys::kFightCoinsCount);
    r["crystals"] = store.getInt(keys::kFightCrystalsCount);
    r["health"] = hp ? hp->health : 0.0f;
    r["max_combo"] = stats.maxCombo;
    r["hits_dealt"] = stats.hitsDealt;
    r["hits_taken"] = stats.hitsTaken;
    r["damage_dealt"] = stats.damageDealt;
    r["damage_taken"] = stats.damageTaken;
    r["shots"] = stats.shots;
    r["plasma_shots"] = stats.plasmaShots;
    r["shield_uses"] = stats.shieldUses;
    r["pickups"] = stats.pickups;
    return r;
}

}  // namespace gb::app
