#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gb {
class Body;
class GameObject;
}  // namespace gb

namespace gb::game {

class BulletPool;

/// The parts of a gun that a shot moves, the player's and an enemy's alike (each gun keeps them as fields).
struct GunParts {
    Body* gunBody = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* shootFlash = nullptr;
    BulletPool* bullets = nullptr;
};

/// The shot itself: the kick back along the barrel onto the gun's hand (`impulse`), the flash restarted,
/// and a bullet carrying `tag` from the muzzle, turned like it.
void fireGunShot(const GunParts& gun, float impulse, const std::string& tag);

/// The collision tag at `index` of `tags`; empty for no index or one outside the list.
const std::string& gunBulletTag(const std::vector<std::string>& tags, std::optional<int> index);

}  // namespace gb::game
