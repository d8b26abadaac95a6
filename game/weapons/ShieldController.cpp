#include "game/weapons/ShieldController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/StatTables.h"
#include "game/weapons/ShieldLook.h"

namespace gb::game {

void ShieldController::onFirstUpdate() {
    loadUpgradeLevels();
    if (buttonObject) buttonObject->setActive(isOwned());
    updateUi();
}

bool ShieldController::isOwned() const {
    if (!engine().hasStore()) return false;
    const ProgressStore& store = engine().store();
    // Bought once it has a state; a state of 0 says "not owned", which the garage never writes for the
    // shield but a damaged save could hold.
    return store.hasKey(keys::kShieldPrefs) && store.getInt(keys::kShieldPrefs) != 0;
}

void ShieldController::loadUpgradeLevels() {
    if (!engine().hasStore()) return;
    const StatTables& tables = StatTables::shared(engine());
    const ProgressStore& store = engine().store();
    if (auto seconds = StatTables::cell(tables.shieldTime, store.getInt(keys::kShieldEnabledTimeType1)))
        activeTime = *seconds;
    if (auto rate = StatTables::cell(tables.shieldRecharge, store.getInt(keys::kShieldRechargeType1)))
        rechargeRate = *rate;
}

void ShieldController::onPhysicsStep() {
    const float before = charge;
    if (before < 1.0f) charge += rechargeRate * time().deltaTime();
    if (button) button->setInteractable(before >= 1.0f && !raised_);
    updateUi();
}

void ShieldController::raise() {
    // Only a charged shield that is not up: the button turns disabled on the next physics step, and in slow
    // motion a frame may pass without one, so a second press could otherwise restart a raise (and its
    // fold would then cut the new one short).
    if (raised_ || charge < 1.0f || !isOwned()) return;
    raised_ = true;
    if (shield) shield->setActive(true);
    if (look) look->setRaised(true);
    charge = 0.0f;
    if (button) button->setInteractable(false);
    updateUi();
    engine().values().get<FightStats>().shieldUses += 1;
    invoke("ShieldOff", activeTime);
}

void ShieldController::lower() {
    if (!raised_) return;
    raised_ = false;
    if (look) look->setRaised(false);
    invoke("Hide", kHideDelay);
}

void ShieldController::hide() {
    // Raised again while folding: this hide belonged to the raise before.
    if (raised_) return;
    if (shield) shield->setActive(false);
}

void ShieldController::updateUi() {
    if (fillImage) fillImage->setFillAmount(charge);
}

void ShieldController::remapReferences(const CloneMap& map) {
    map.remap(shield);
    map.remap(buttonObject);
    map.remap(button);
    map.remap(fillImage);
    map.remap(look);
}

const OperationTable* ShieldController::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("ShieldOn", &ShieldController::raise)
                                            .add("ShieldOff", &ShieldController::lower)
                                            .add("Hide", &ShieldController::hide)
                                            .add("UpdateUI", &ShieldController::updateUi);
    return &table;
}

}  // namespace gb::game
