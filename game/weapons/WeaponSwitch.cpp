/*
 * Keeps the chosen weapon in two places that change together: isGetWeapon here, which places the
 * gun models, and WeaponFlags in the engine's shared values, which isWeaponActive reads. A switch
 * updates animator, buttons, flags and camera at once, then schedules enableModels by its
 * operation name to move the models later.
 */
#include "game/weapons/WeaponSwitch.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "game/control/FightCamera.h"
#include "game/flow/ProgramWideValues.h"

namespace gb::game {
namespace {

void show(GameObject* object, bool visible) {
    if (object) object->setActive(visible);
}

}  // namespace

void WeaponSwitch::onCreated() {
    engine().values().get<WeaponSwitchInstance>().changeWeaponButton = this;
}

void WeaponSwitch::onRemoved() {
    auto& instance = engine().values().get<WeaponSwitchInstance>();
    // Clears the entry only if it is still this one, so a switch registered since then keeps its
    // place.
    if (instance.changeWeaponButton == this) instance.changeWeaponButton = nullptr;
    auto& flags = engine().values().get<WeaponFlags>();
    // These flags live in the engine's values and outlast this component, so they are reset here
    // rather than carried over to the next user.
    flags.isWeaponActive = false;
    flags.isNoBullets = false;
}

bool WeaponSwitch::isWeaponActive() const {
    return engine().values().get<WeaponFlags>().isWeaponActive;
}

void WeaponSwitch::setWeaponActive(bool active) {
    engine().values().get<WeaponFlags>().isWeaponActive = active;
}

void WeaponSwitch::changeToHands() {
    show(handButtonArrow, true);
    show(weaponButtonArrow, false);
    if (robotAnimator) {
        robotAnimator->setTrigger("ChangeWeapon");
        robotAnimator->setBool("WeaponIdle", false);
    }
    // Set before the delayed enableModels, which reads it when it runs. After a change to hands at
    // 0 s and back to the gun at 0.3 s, a call landing at 0.5 s already puts the gun in the hand.
    isGetWeapon = true;
    // Ends the prompt that checkBullets starts; nothing else in this class clears it.
    if (handButtonAnimator) handButtonAnimator->setBool("Press", false);
    show(punchButton, true);
    show(shootButton, false);
    setWeaponActive(false);
    if (camera) camera->useHandView();
    invoke("EnableModels", kHolsterDelay);
}

void WeaponSwitch::changeToWeapon() {
    show(handButtonArrow, false);
    show(weaponButtonArrow, true);
    if (robotAnimator) {
        robotAnimator->setTrigger("ChangeWeapon");
        robotAnimator->setBool("WeaponIdle", true);
    }
    isGetWeapon = false;
    show(punchButton, false);
    show(shootButton, true);
    setWeaponActive(true);
    if (camera) camera->useWeaponView();
    // The name must match an entry in operations().
    invoke("EnableModels", kHolsterDelay);
}

// The two animators differ: NoBullets follows the argument both ways, while Press is only ever
// switched on here, so a later call with 0 leaves the hand button's prompt running until the
// change to hands.
void WeaponSwitch::checkBullets(int noBullets) {
    if (noBullets != 0 && handButtonAnimator) handButtonAnimator->setBool("Press", true);
    if (weaponButtonAnimator) weaponButtonAnimator->setBool("NoBullets", noBullets != 0);
}

void WeaponSwitch::enableModels() {
    show(handWeapons, !isGetWeapon);
    show(pelvisWeapons, isGetWeapon);
}

void WeaponSwitch::remapReferences(const CloneMap& map) {
    map.remap(handWeapons);
    map.remap(pelvisWeapons);
    map.remap(punchButton);
    map.remap(shootButton);
    map.remap(handButtonArrow);
    map.remap(weaponButtonArrow);
    map.remap(robotAnimator);
    map.remap(handButtonAnimator);
    map.remap(weaponButtonAnimator);
    map.remap(camera);
}

const OperationTable* WeaponSwitch::operations() const {
    // Built on the first call and shared by all instances; the names are looked up as text, so
    // renaming one means changing its callers too.
    static const OperationTable table = OperationTable()
                                            .add("ChangeHandButt", &WeaponSwitch::changeToHands)
                                            .add("ChangeWeaponButt", &WeaponSwitch::changeToWeapon)
                                            .add("CheckBullets", &WeaponSwitch::checkBullets)
                                            .add("EnableModels", &WeaponSwitch::enableModels);
    return &table;
}

}  // namespace gb::game
