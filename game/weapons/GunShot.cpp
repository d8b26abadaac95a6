/*
 * Carries out one shot for a gun described by its parts, with the sound and the firing as separate
 * calls. In the firing, a null part drops only its own effect: no hand means no kick, no muzzle or
 * pool means no bullet.
 */
#include "game/weapons/GunShot.h"

#include "engine/audio/SoundVariation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "game/weapons/BulletPool.h"

namespace gb::game {

void playGunShotSound(Engine& engine, AudioSourceId source, std::string_view clip, const GunParts& gun) {
    if (!source.valid() || !engine.hasAudio()) return;
    OneShotSettings shot = SoundVariation::struck(engine, 1.0f);
    // With neither a muzzle nor a hand, the position stays as the sound settings had it.
    if (gun.muzzle)
        shot.position = gun.muzzle->transform().position();
    else if (gun.gunBody)
        shot.position = gun.gunBody->position();
    engine.audio().playOnce(source, clip, shot);
}

void fireGunShot(const GunParts& gun, float impulse, const std::string& tag) {
    if (gun.gunBody) {
        // The kick runs back along the barrel, toward the wrist.
        const glm::vec3 back = gun.gunBody->rotation() * glm::vec3(0, 1, 0);
        gun.gunBody->addForce(back * impulse, ForceMode::Impulse);
    }
    if (gun.shootFlash) {
        // Hiding and showing restarts the flash.
        gun.shootFlash->setActive(false);
        gun.shootFlash->setActive(true);
    }
    if (gun.bullets && gun.muzzle) {
        const Transform& at = gun.muzzle->transform();
        gun.bullets->fire(at.position(), at.rotation(), tag);
    }
}

const std::string& gunBulletTag(const std::vector<std::string>& tags, std::optional<int> index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    if (!index || *index < 0 || *index >= static_cast<int>(tags.size())) return none;
    return tags[static_cast<std::size_t>(*index)];
}

}  // namespace gb::game
