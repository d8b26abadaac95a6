/*
 * Keeps one optional slot of level data per arena in the engine's value store; arena() and set()
 * share those slots, so each engine has its own data.
 */
#include "game/levels/LevelLibrary.h"

#include "engine/core/Engine.h"
#include "game/enemies/EnemyTables.h"

#include <array>
#include <optional>

namespace gb::game {

namespace {
struct LoadedLevels {
    std::array<std::optional<ArenaLevelData>, 5> arenas;
};
}  // namespace

const ArenaLevelData& LevelLibrary::arena(Engine& engine, int arena) {
    static const ArenaLevelData kNone;
    if (arena < 1 || arena > 5) return kNone;
    auto& slot = engine.values().get<LoadedLevels>().arenas[static_cast<std::size_t>(arena - 1)];
    // Only an empty slot loads the file, so data given through set() beforehand is returned
    // without reading it.
    if (!slot)
        slot = loadArenaLevels(arenaLevelFile(arena), arena, EnemyTables::shared(engine), engine.log());
    return *slot;
}

void LevelLibrary::set(Engine& engine, ArenaLevelData data) {
    const int arena = data.arena;
    if (arena < 1 || arena > 5) return;
    engine.values().get<LoadedLevels>().arenas[static_cast<std::size_t>(arena - 1)] = std::move(data);
}

}  // namespace gb::game
