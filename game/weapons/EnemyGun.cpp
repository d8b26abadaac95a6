/*
 * Turns a weapon number into a cached bullet index and a muzzle pose, then sends each shot through
 * the shared sound and firing functions. The cached index decides whether a shot happens and which
 * tag its bullet carries. A changed weapon number therefore takes effect only once chooseBullet
 * runs again.
 */
#include "game/weapons/EnemyGun.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "game/robot/RobotModels.h"
#include "game/weapons/BulletPool.h"
#include "game/weapons/GunShot.h"
#include "game/weapons/Muzzle.h"

namespace gb::game {

std::optional<int> EnemyGun::bulletIndex(int weapon) {
    if (weapon >= 8 && weapon <= 14) return weapon - 8;
    return std::nullopt;
}

void EnemyGun::onCreated() {
    chooseBullet();
    // A robot without a gun gets no source, and one already held is kept.
    if (bulletIndex_ && !audio_.valid() && engine().hasAudio()) {
        AudioSourceSettings settings;
        settings.volume = shotVolume;
        audio_ = engine().audio().createSource(settings);
    }
}

void EnemyGun::chooseBullet() {
    bulletIndex_ = bulletIndex(weaponNumber);
    if (!bulletIndex_ || !muzzle) return;
    // Gun w is hand weapon model w − 1 on the robot's right hand.
    const auto& library = RobotModelLibrary::shared(engine());
    const int model = weaponNumber - 1;
    // Weapon 8 reads model 7; a model beyond the list leaves the muzzle where it was but still
    // turns it.
    if (model < library.entryCount(RobotList::Weapons))
        muzzle->transform().setLocalPosition(muzzlePoint(library.shapes(RobotList::Weapons, model)));
    muzzle->transform().setLocalRotation(muzzleRotation());
}

const std::string& EnemyGun::bulletTag() const {
    return gunBulletTag(bulletTags, bulletIndex_);
}

void EnemyGun::shoot() {
    if (!bulletIndex_) return;
    const GunParts parts{gunBody, muzzle, shootFlash, bullets};
    playGunShotSound(engine(), audio_, shotClip, parts);
    fireGunShot(parts, impulse, bulletTag());
}

void EnemyGun::onRemoved() {
    if (audio_.valid() && engine().hasAudio()) engine().audio().destroySource(audio_);
    audio_ = {};
}

void EnemyGun::remapReferences(const CloneMap& map) {
    map.remap(gunBody);
    map.remap(muzzle);
    map.remap(shootFlash);
    // The copied id belongs to the gun this one was cloned from, whose source would otherwise be
    // destroyed when the clone is removed. The pool pointer stays, since clones share it.
    audio_ = {};
}

const OperationTable* EnemyGun::operations() const {
    static const OperationTable table = OperationTable().add("SetShootImpulse", &EnemyGun::shoot);
    return &table;
}

}  // namespace gb::game
