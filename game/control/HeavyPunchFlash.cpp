/*
 * Publishes the flash object in the shared AimPunchShared so the static play can reach it from an
 * engine alone.
 */
#include "game/control/HeavyPunchFlash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/flow/ProgramWideValues.h"

namespace gb::game {

void HeavyPunchFlash::onCreated() {
    engine().values().get<AimPunchShared>().flash = flash;
}

void HeavyPunchFlash::onRemoved() {
    auto& shared = engine().values().get<AimPunchShared>();
    // Another component may have registered its own flash meanwhile; that one must survive this
    // removal.
    if (shared.flash == flash) shared.flash = nullptr;
}

void HeavyPunchFlash::play(Engine& engine) {
    GameObject* flash = engine.values().get<AimPunchShared>().flash;
    if (!flash) return;
    flash->setActive(false);
    flash->setActive(true);
}

void HeavyPunchFlash::remapReferences(const CloneMap& map) {
    map.remap(flash);
}

}  // namespace gb::game
