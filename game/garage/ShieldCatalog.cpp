/*
 * Chooses between a solid and a transparent preview by whether the active-shield key exists in the
 * store, whatever its value. Opening shows one of the two; refreshing, moving the selection and
 * closing hide both.
 */
#include "game/garage/ShieldCatalog.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/garage/GarageMenu.h"

namespace gb::game {

void ShieldCatalog::hideBoth() {
    if (shield) shield->setActive(false);
    if (shieldTransparent) shieldTransparent->setActive(false);
}

void ShieldCatalog::onFirstUpdate() {
    hideBoth();
    // The panel switches its own object off after its first update, so something else must
    // activate it before it can be seen.
    gameObject().setActive(false);
}

void ShieldCatalog::showShield() {
    const bool active = engine().store().hasKey(keys::kActiveShield);
    if (shield) shield->setActive(active);
    if (shieldTransparent) shieldTransparent->setActive(!active);
}

void ShieldCatalog::open() {
    showShield();
}

void ShieldCatalog::refresh() {
    hideBoth();
}

void ShieldCatalog::updateSelectedImagePlace() {
    hideBoth();
}

void ShieldCatalog::close() {
    GarageMenu::playButtonSound(engine());
    hideBoth();
}

// The key is written before showShield() looks for it, so the solid preview appears. The model
// number is ignored because there is one shield.
void ShieldCatalog::setActiveModel(int) {
    engine().store().setInt(keys::kActiveShield, 1);
    hideBoth();
    showShield();
}

const OperationTable* ShieldCatalog::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("CloseButton", &ShieldCatalog::close)
                                            .add("OpenWeaponShop", &ShieldCatalog::open)
                                            .add("AktivateModel", &ShieldCatalog::showShield);
    return &table;
}

void ShieldCatalog::remapReferences(const CloneMap& map) {
    map.remap(shield);
    map.remap(shieldTransparent);
}

}  // namespace gb::game
