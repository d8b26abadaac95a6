#pragma once

/// The game's values that live for the whole program run and outlive scenes. Each is reached through
/// Engine::values(), so a test resets them all with one call.
namespace gb::game {

/// The fight's enemy total, shared by the whole program; every way out of an arena sets it back to 0.
struct FightTotals {
    float enemiesCount = 0;
};

/// Whether a fight was started in this run; set on the way into a fight and never cleared.
struct GarageRunFlags {
    bool isFiting = false;
};

/// The shoulder weapon's aiming flag; aiming slows time, so leaving an arena must clear it.
struct ShoulderWeaponFlags {
    bool isShoulderWeapon = false;
};

}  // namespace gb::game
