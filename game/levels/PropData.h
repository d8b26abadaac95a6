#pragma once

#include <vector>

namespace gb {
class ContentReader;
}

namespace gb::game {

/// The pickups and traps of a level layout, as the level data file gives them under "pickups" and "traps".
struct LevelPropData {};

/// Reads the level's "pickups" and "traps" (when present) into `out`; faults name the field.
void readLevelProps(const ContentReader& level, LevelPropData& out);

}  // namespace gb::game
