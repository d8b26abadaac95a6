/*
 * Drives a shield panel that displays either its solid or its transparent preview, depending on
 * whether the active-shield key is present in the store. Refreshing, moving the selection and
 * closing leave neither visible, and opening brings the fitting one back.
 */
#include "game/garage/ShieldShopController.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/garage/StartButt.h"

namespace gb::game {

void ShieldShopController::hideBoth() {
    if (_shield) _shield->setActive(false);
    if (_shieldTransp) _shieldTransp->setActive(false);
}

void ShieldShopController::onFirstUpdate() {
    hideBoth();
    gameObject().setActive(false);
}

// Despite its name this writes nothing: it only picks the preview from the stored key.
// SetActiveModel() is the method that creates the key.
void ShieldShopController::AktivateModel() {
    const bool active = engine().store().hasKey(keys::kShieldPrefsAktivePrefs);
    if (_shield) _shield->setActive(active);
    if (_shieldTransp) _shieldTransp->setActive(!active);
}

void ShieldShopController::OpenWeaponShop() {
    AktivateModel();
}

void ShieldShopController::UpdatedData() {
    hideBoth();
}

void ShieldShopController::UpdateSelectedImagePlace() {
    hideBoth();
}

void ShieldShopController::CloseButton() {
    StartButt::SetButtonAudio(engine());
    hideBoth();
}

// Storing must come first, since AktivateModel() tests for the key; in the other order a first
// activation would still show the transparent preview.
void ShieldShopController::SetActiveModel(int) {
    engine().store().setInt(keys::kShieldPrefsAktivePrefs, 1);
    hideBoth();
    AktivateModel();
}

const OperationTable* ShieldShopController::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("CloseButton", &ShieldShopController::CloseButton)
                                            .add("OpenWeaponShop", &ShieldShopController::OpenWeaponShop)
                                            .add("AktivateModel", &ShieldShopController::AktivateModel);
    return &table;
}

void ShieldShopController::remapReferences(const CloneMap& map) {
    map.remap(_shield);
    map.remap(_shieldTransp);
}

}  // namespace gb::game
