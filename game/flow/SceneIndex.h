#pragma once

/// Build indices of the seven scenes.
namespace gb::game::scene {
inline constexpr int kIntro = 0;
inline constexpr int kGarage = 1;
inline constexpr int kArena1 = 2;
inline constexpr int kArenaCount = 5;
/// Build index of arena 1 … 5.
constexpr int arena(int arenaNumber) {
    return kArena1 + arenaNumber - 1;
}
}  // namespace gb::game::scene
