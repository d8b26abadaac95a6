/*
 * Keeps the player's magazine and shows what is left in it. loadMagazine settles the size and the
 * bullet type, shoot takes one bullet off and hands the shot on, and refillMagazine restores the
 * count. updateCounter follows these changes and also runs every frame, so it picks up changes
 * made straight to the public count and size.
 */
#include "game/weapons/PlayerGun.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/StatTables.h"
#include "game/weapons/BulletPool.h"
#include "game/weapons/GunShot.h"

#include <fmt/format.h>

namespace gb::game {

std::optional<int> PlayerGun::magazineGun(int stored) {
    if (stored == 0) return StatTables::kFirstGun;
    if (stored >= StatTables::kFirstGun && stored < StatTables::kFirstGun + StatTables::kGuns) return stored;
    return std::nullopt;
}

MagazineChoice PlayerGun::magazineFor(const StatTables& tables, int stored, int level) {
    MagazineChoice choice;
    const std::optional<int> gun = magazineGun(stored);
    if (!gun) return choice;
    // Gun 9 gives bullet 2. The bullet is set before the size is looked up, so a level outside the
    // table still yields it.
    choice.bullet = *gun - StatTables::kFirstGun;
    choice.size = StatTables::cell(tables.magazine, *choice.bullet, level);
    return choice;
}

void PlayerGun::onCreated() {
    loadMagazine();
    if (!audio_.valid() && engine().hasAudio()) {
        AudioSourceSettings settings;
        settings.volume = shotVolume;
        audio_ = engine().audio().createSource(settings);
    }
    updateCounter();
}

void PlayerGun::loadMagazine() {
    gunModel_.reset();
    bulletIndex_.reset();
    // This answers hasGun and is separate from the magazine lookup below, which counts a stored 0
    // as gun 7. A magazine can therefore be loaded while hasGun is false, and refillMagazine then
    // does nothing.
    if (const std::optional<int> fitted = activeModel(engine(), PartCategory::HandWeapon);
        fitted && *fitted >= StatTables::kFirstGun && *fitted < StatTables::kFirstGun + StatTables::kGuns)
        gunModel_ = *fitted;
    if (engine().hasStore()) {
        const ProgressStore& store = engine().store();
        const int g = store.getInt(keys::kActiveWeapon);
        if (const std::optional<int> gun = magazineGun(g)) {
            // The level keys count from 1 and the bullet indexes from 0: gun 7 reads key number 1,
            // gun 13 number 7.
            const int level = store.getInt(keys::numbered(keys::kGunMagazineSizeType, *gun - 6));
            const MagazineChoice choice = magazineFor(StatTables::shared(engine()), g, level);
            bulletIndex_ = choice.bullet;
            // Without a size from the table, magazineSize keeps the value it had, 30 unless it was
            // set otherwise.
            if (choice.size) magazineSize = *choice.size;
        }
        log().infof("WeaponsAktivePrefs = {}", g);
    }
    bulletsLeft = magazineSize;
}

const std::string& PlayerGun::bulletTag() const {
    return gunBulletTag(bulletTags, bulletIndex_);
}

void PlayerGun::shoot() {
    // An empty magazine fires nothing, whatever the animation asks: the count never goes below zero.
    if (bulletsLeft <= 0) {
        updateCounter();
        return;
    }
    playShot();
    --bulletsLeft;
    ++engine().values().get<FightStats>().shots;
    fireGunShot({gunBody, muzzle, shootFlash, bullets}, impulse, bulletTag());
    updateCounter();
}

void PlayerGun::playShot() {
    playGunShotSound(engine(), audio_, shotClip, {gunBody, muzzle, shootFlash, bullets});
}

void PlayerGun::refillMagazine() {
    if (!hasGun()) return;
    bulletsLeft = magazineSize;
    updateCounter();
}

void PlayerGun::updateCounter() {
    // The text is built again only when one of the two numbers has changed, since this runs every
    // frame. The shown values start at -1, so a fresh counter reading 30/30 is still written once.
    if (counterText && (shownLeft_ != bulletsLeft || shownSize_ != magazineSize)) {
        counterText->setText(fmt::format("{}/{}", bulletsLeft, magazineSize));
        shownLeft_ = bulletsLeft;
        shownSize_ = magazineSize;
    }
    const bool empty = bulletsLeft <= 0;
    engine().values().get<WeaponFlags>().isNoBullets = empty;
    for (ui::Animator* a : {counterAnimator, switchButtonAnimator})
        if (a) a->setBool("NoBullets", empty);
}

void PlayerGun::onFrame() {
    updateCounter();
}

void PlayerGun::onRemoved() {
    if (audio_.valid() && engine().hasAudio()) engine().audio().destroySource(audio_);
    audio_ = {};
    // The flag outlives the arena; the next fight's drive must not find an empty gun it does not have.
    engine().values().get<WeaponFlags>().isNoBullets = false;
}

void PlayerGun::remapReferences(const CloneMap& map) {
    map.remap(gunBody);
    map.remap(muzzle);
    map.remap(shootFlash);
    // A clone must not keep the original's sound source, or its onRemoved would destroy a source
    // still in use; with an empty handle, onCreated makes a new one. The -1 values make the clone
    // write its counter afresh.
    audio_ = {};
    shownLeft_ = shownSize_ = -1;
}

const OperationTable* PlayerGun::operations() const {
    static const OperationTable table = OperationTable().add("SetShootImpulse", &PlayerGun::shoot);
    return &table;
}

}  // namespace gb::game
