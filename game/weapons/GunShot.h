#pragma once

#include "engine/audio/AudioSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb {
class Body;
class Engine;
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

/// The shot's sound on `source`: one of the clip's takes drawn from the run's sound stream at a pitch a
/// little off, heard from the muzzle (or the gun's hand), so a burst never repeats one waveform. Nothing
/// without an audio system or a source.
void playGunShotSound(Engine& engine, AudioSourceId source, std::string_view clip, const GunParts& gun);

/// The collision tag at `index` of `tags`; empty for no index or one outside the list.
const std::string& gunBulletTag(const std::vector<std::string>& tags, std::optional<int> index);

}  // namespace gb::game
