/*
 * Registers an object in the engine's shared AimPunchShared, so the static SetAimPunchAnimation
 * can restart it without knowing the component.
 */
#include "game/control/AimPunchAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/flow/ProgramWideValues.h"

namespace gb::game {

void AimPunchAnimation::onCreated() {
    engine().values().get<AimPunchShared>().aimPunchAnimated = _aimPunchAnimated;
}

void AimPunchAnimation::onRemoved() {
    auto& shared = engine().values().get<AimPunchShared>();
    // Clears only its own registration; if another component has registered a different object
    // since, that one stays.
    if (shared.aimPunchAnimated == _aimPunchAnimated) shared.aimPunchAnimated = nullptr;
}

void AimPunchAnimation::SetAimPunchAnimation(Engine& engine) {
    GameObject* flash = engine.values().get<AimPunchShared>().aimPunchAnimated;
    if (!flash) return;
    flash->setActive(false);
    flash->setActive(true);
}

void AimPunchAnimation::remapReferences(const CloneMap& map) {
    map.remap(_aimPunchAnimated);
}

}  // namespace gb::game
