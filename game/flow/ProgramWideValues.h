#pragma once

#include <glm/gtc/quaternion.hpp>

namespace gb {
class Component;
class GameObject;
}  // namespace gb

/// The game's values that live for the whole program run and outlive scenes. Each is reached through
/// Engine::values().get<T>(), so a test resets them all with one call. Every subsystem's shared values are
/// listed here, so it is plain what survives a scene change.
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

/// Steering and attack flags of the player's drive: a direction held on the keyboard or the joystick, and
/// the attack button held.
struct DriveFlags {
    bool isButtonPressMove = false;
    bool isJoystickPressMove = false;
    bool punch = false;
};

/// The player robot's shared health state. `energyCoef` scales the drive; it holds a sentinel above 1
/// between an arena start (or a recharge) and the battery's next update, which readers treat as 1.
struct PlayerHPShared {
    float playerFullHP = 0;
    float energyCoef = 1;
    bool _isBroken = false;
    bool _isNoEnergy = false;
};

/// The combo level 0 … 3 of the running fight.
struct ComboShared {
    int comboLevel = 0;
};

/// Whether the enemies' fight has begun (the arena entry is over).
struct EnemyFightFlags {
    bool isFightBegin = false;
};

/// The gun's empty magazine and the hands/gun switch.
struct WeaponFlags {
    bool isNoBullets = false;
    bool isWeaponAktive = false;
};

/// The weapon switch of the running fight, which registers itself when created and clears this when removed;
/// the drive calls its operations "ChangeWeaponButt" and "CheckBullets" by name. Null when none is there.
struct WeaponSwitchInstance {
    Component* changeWeaponButton = nullptr;
};

/// The fight screen's heavy-punch flash, registered by AimPunchAnimation while its scene lives.
struct AimPunchShared {
    GameObject* aimPunchAnimated = nullptr;
};

/// The fight camera's orbit, kept from one fight to the next.
struct CameraOrbit {
    float lookAngle = 0;
    float tiltAngle = 0;
    glm::quat rotation{1, 0, 0, 0};
};

}  // namespace gb::game
