#pragma once

#include <glm/vec3.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace gb {
class ContentReader;
}

namespace gb::game {

/// What a pickup gives when the player's robot runs into it.
enum class PickupKind { Energy, Health, Coins, Bullets };

/// One pickup of a level: what it gives, where it floats and how long after the fight's start it shows.
struct PickupData {
    PickupKind kind = PickupKind::Health;
    /// On the floor (y 0) unless the file lifts it.
    glm::vec3 position{0};
    /// Seconds of fight before it shows and can be taken.
    float delay = 0;
    /// Coins a coin pickup pays.
    int coins = 20;
};

/// The arena's machinery.
enum class TrapKind { Hammer, Rotator, Saw, Snare };

/// One trap of a level: its kind, place, heading and the times its machinery keeps.
struct TrapData {
    TrapKind kind = TrapKind::Hammer;
    glm::vec3 position{0};
    /// Heading about the vertical, degrees.
    float rotation = 0;
    /// The hammer's and the rotating trap's rest between two runs, s.
    float busyTime = 1;
    /// The saw: seconds up and working, and down reloading.
    float workTime = 3;
    float reloadTime = 2;
};

/// The pickups and traps of a level layout, as the level data file gives them under "pickups" and "traps".
struct LevelPropData {
    std::vector<PickupData> pickups;
    std::vector<TrapData> traps;

    bool empty() const { return pickups.empty() && traps.empty(); }
};

/// The word a level file names a kind by ("health", "hammer", ...), and back.
std::string_view pickupKindName(PickupKind kind);
std::optional<PickupKind> pickupKindNamed(std::string_view name);
std::string_view trapKindName(TrapKind kind);
std::optional<TrapKind> trapKindNamed(std::string_view name);

/// Reads the level's "pickups" and "traps" (when present) into `out`; faults name the field.
void readLevelProps(const ContentReader& level, LevelPropData& out);

}  // namespace gb::game
