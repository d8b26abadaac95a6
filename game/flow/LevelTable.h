#pragma once

/// Which arena holds which levels: 1 … 9 arena 1, 10 … 25 arena 2, 26 … 50 arena 3, 51 … 75 arena 4,
/// 76 … 111 arena 5. The level map, the arena's layout selector and the fight's restart all use it.
namespace gb::game::levels {

inline constexpr int kLevelCount = 111;
inline constexpr int kFirstLevel[5] = {1, 10, 26, 51, 76};

/// The arena (1 … 5) of a level, or 0 for a number outside 1 … 111.
constexpr int arenaOfLevel(int level) {
    if (level < 1 || level > kLevelCount) return 0;
    for (int arena = 5; arena >= 1; --arena)
        if (level >= kFirstLevel[arena - 1]) return arena;
    return 0;
}

/// The first level of an arena 1 … 5, or 0 for another number.
constexpr int firstLevelOf(int arena) {
    return arena >= 1 && arena <= 5 ? kFirstLevel[arena - 1] : 0;
}

}  // namespace gb::game::levels
