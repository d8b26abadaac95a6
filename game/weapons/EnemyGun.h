#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace gb {
class Body;
}

namespace gb::game {

class BulletPool;

/// An enemy robot's gun, on the robot's root: when the robot's shooting animation says "SetShootImpulse" it
/// kicks the gun's hand, sounds the shot, flashes and fires a bullet from the muzzle. Weapon numbers 8 … 14
/// are the guns and pick the enemy bullet of gun number − 7; any other weapon fires nothing. There is no
/// magazine.
class EnemyGun : public ComponentOf<EnemyGun> {
public:
    /// The robot's weapon number (0 none, 1 … 7 clubs, 8 … 14 guns), written with the loadout.
    int weaponNumber = 0;
    // Plain pointers: the hand, muzzle and flash are the robot's own; the pool is a fixture of the arena,
    // shared by every enemy's gun, which lives as long as it.
    Body* gunBody = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* shootFlash = nullptr;
    BulletPool* bullets = nullptr;
    /// The collision tag of each gun's bullets, by weapon number − 8.
    std::vector<std::string> bulletTags;
    float impulse = 0.6f;
    std::string shotClip = "shot";
    float shotVolume = 0.5f;

    void onCreated() override;
    void onRemoved() override;
    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

    /// Chooses the bullet by the weapon number and puts the muzzle at the end of the gun's barrel.
    void chooseBullet();
    /// The shot, at the moment the shooting animation says.
    void shoot();
    /// The tag of the bullets this gun fires; empty for a robot without a gun.
    const std::string& bulletTag() const;

    /// The bullet of weapon number `weapon`: index weapon − 8 for the guns 8 … 14, nothing otherwise.
    static std::optional<int> bulletIndex(int weapon);

private:
    std::optional<int> bulletIndex_;
    AudioSourceId audio_;
};

}  // namespace gb::game
