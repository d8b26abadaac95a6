#pragma once

#include "game/levels/ArenaLevelData.h"

namespace gb {
class Engine;
}

namespace gb::game {

/// The level layouts of the five arenas, read from the content folder once per engine (on first use) and
/// checked as they are read; a wrong level is logged and left out.
class LevelLibrary {
public:
    /// The layouts of arena 1 … 5; an empty set for another number.
    static const ArenaLevelData& arena(Engine& engine, int arena);
    /// Replaces an arena's layouts (tests, tools).
    static void set(Engine& engine, ArenaLevelData data);
};

}  // namespace gb::game
