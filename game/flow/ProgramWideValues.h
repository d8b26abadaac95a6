#pragma once

#include "engine/audio/AudioSystem.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace gb {
class Component;
class GameObject;
}  // namespace gb

/// The game's values that live for the whole program run and outlive scenes. Each is reached through
/// Engine::values().get<T>(), so a test resets them all with one call. Every subsystem's shared values are
/// listed here, so it is plain what survives a scene change.
namespace gb::game {

// One more lives in its own header: FightEvents (game/flow/FightEvents.h), the fight's announcements, whose
// listeners are components of the running arena and leave with it.

/// The fight's enemy total, shared by the whole program; every way out of an arena sets it back to 0.
struct FightTotals {
    float enemiesCount = 0;
    /// Set the moment the last enemy is destroyed: the fight is won, and from then on the player's robot
    /// takes no harm, so no defeat can open over the victory panel that follows. Cleared when a fight
    /// starts and on every way out of an arena.
    bool isWon = false;
};

/// Whether a fight was started in this run; set on the way into a fight and never cleared.
struct GarageRunFlags {
    bool fightStarted = false;
};

/// The wallet: the player's coins and crystals, loaded by the garage's wallet and changed (then saved at
/// once) by whoever pays or charges the player.
struct WalletTotals {
    std::int32_t coinsCount = 0;
    std::int32_t crystalsCount = 0;
};

/// The garage's shared sounds: the audio source of the garage menu and the clips of its four sounds, so
/// every garage component plays them without a reference to the menu.
struct GarageSounds {
    AudioSourceId source;
    std::string buttonClip, starClip, chestClip, addCoinClip;
};

class CatalogPanel;
/// The garage's catalog panels, registered by category (0 head … 7 shield) when each is created, so a shop
/// item reaches its catalog; a panel that goes away clears its own entry.
struct CatalogInstances {
    std::array<CatalogPanel*, 8> panels{};
};

/// Developer conveniences (the space key erasing the progress store in the garage); off unless the program
/// is started in developer mode.
struct DeveloperMode {
    bool enabled = false;
};

/// The shoulder weapon's aiming flag; aiming slows time, so leaving an arena must clear it.
struct ShoulderWeaponFlags {
    bool isShoulderWeapon = false;
};

/// Steering and attack flags of the player's drive: a direction held on the keyboard or the joystick, and
/// the attack button held.
struct DriveFlags {
    bool isButtonPressMove = false;
    bool isJoystickPressMove = false;
    bool punch = false;
    /// Presses of the attack the drive has not taken up yet. A tap can begin and end between two physics
    /// steps, leaving `punch` false at every step; the count still starts its strike.
    int punchPresses = 0;
};

/// The player robot's shared health state. `energyFactor` scales the drive; it holds a sentinel above 1
/// between an arena start (or a recharge) and the battery's next update, which readers treat as 1.
struct PlayerHealthShared {
    float fullHealth = 0;
    /// The scene load (count of loads in the run) whose robot parts `fullHealth` sums; a part of a newer
    /// scene starts the sum afresh, so full health never carries over from the previous fight.
    std::size_t fullHealthSceneLoad = 0;
    float energyFactor = 1;
    bool isBroken = false;
    bool isNoEnergy = false;
};

/// What happened in the running fight, for the result a bot or a tool reads: hits that took health on
/// either side and the health they took (health units), and the longest combo. Reset when an arena loads.
struct FightStats {
    int maxCombo = 0;
    int hitsDealt = 0;
    int hitsTaken = 0;
    float damageDealt = 0;
    float damageTaken = 0;
    /// Gun bullets fired, plasma shots fired, shield raises and pickups taken by the player.
    int shots = 0;
    int plasmaShots = 0;
    int shieldUses = 0;
    int pickups = 0;
};

/// The combo level 0 … 3 of the running fight.
struct ComboShared {
    int comboLevel = 0;
};

/// Whether the enemies' fight has begun (the arena entry is over).
struct EnemyFightFlags {
    bool isFightBegin = false;
};

/// A boss's entrance: while it walks out the boss strides forward; `running` for the whole entrance.
struct BossEntranceFlags {
    bool running = false;
    bool isWalking = false;
};

/// The gun's empty magazine and the hands/gun switch.
struct WeaponFlags {
    bool isNoBullets = false;
    bool isWeaponActive = false;
};

/// The weapon switch of the running fight, which registers itself when created and clears this when removed;
/// the drive calls its operations "ChangeWeaponButt" and "CheckBullets" by name. Null when none is there.
struct WeaponSwitchInstance {
    Component* changeWeaponButton = nullptr;
};

/// The fight screen's heavy-punch flash, registered by HeavyPunchFlash while its scene lives.
struct AimPunchShared {
    GameObject* flash = nullptr;
};

/// The fight camera's orbit, kept from one fight to the next.
struct CameraOrbit {
    float lookAngle = 0;
    float tiltAngle = 0;
    glm::quat rotation{1, 0, 0, 0};
};

}  // namespace gb::game
