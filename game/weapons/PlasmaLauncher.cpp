/*
 * Turns a stored aim point into a plasma shot. setTarget has to run before shoot, which reads only
 * targetPosition. The projectile goes on reading that same field during its flight, so choosing a
 * new target also bends a shot already in the air, and it reports its impact back through hit.
 */
#include "game/weapons/PlasmaLauncher.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "game/flow/ProgramWideValues.h"
#include "game/robot/ActiveModels.h"
#include "game/weapons/PlasmaAiming.h"
#include "game/weapons/PlasmaProjectile.h"

namespace gb::game {

void PlasmaLauncher::onCreated() {
    loadActiveProjectile();
    if (engine().hasAudio() && !sound_.valid()) sound_ = engine().audio().createSource();
}

void PlasmaLauncher::onRemoved() {
    if (sound_.valid() && engine().hasAudio()) engine().audio().destroySource(sound_);
    sound_ = {};
}

void PlasmaLauncher::loadActiveProjectile() {
    // A model number past the end of the list, say 5 with five projectiles, gives null, and shoot
    // then fires nothing.
    const int model = activeModel(engine(), PartCategory::ShoulderWeapon).value_or(0);
    projectile =
        model < static_cast<int>(projectiles.size()) ? projectiles[static_cast<std::size_t>(model)] : nullptr;
}

void PlasmaLauncher::setTarget(const GameObject& target) {
    targetPosition = target.transform().position();
}

void PlasmaLauncher::shoot() {
    if (aiming && !aiming->isAiming()) return;
    const GameObject* from = muzzle.get();
    if (!projectile || !from) return;
    const glm::vec3 start = from->transform().position();
    const glm::vec3 toAim = targetPosition - start;
    // An aim point on the muzzle itself gives no direction: the shot leaves the way the muzzle points.
    const glm::quat facing =
        glm::dot(toAim, toAim) > 1e-8f ? math::lookRotation(toAim) : from->transform().rotation();
    projectile->launch(start, facing);
    // Counted here, past the early returns, so a press that launches nothing leaves the statistics
    // alone.
    ++engine().values().get<FightStats>().plasmaShots;
    if (sound_.valid()) engine().audio().playOnce(sound_, shotClip);
    if (aiming) {
        aiming->closeAiming();
        aiming->restartRecharge();
    }
}

void PlasmaLauncher::hit(glm::vec3 point) {
    if (!hitEffect) return;
    // An effect still showing from the last hit is switched off first, so that it starts again at
    // the new point.
    hitEffect->setActive(false);
    hitEffect->transform().setPosition(point);
    hitEffect->setActive(true);
}

void PlasmaLauncher::remapReferences(const CloneMap& map) {
    map.remapAll(projectiles);
    map.remap(projectile);
    map.remap(muzzle);
    map.remap(hitEffect);
    map.remap(aiming);
}

}  // namespace gb::game
