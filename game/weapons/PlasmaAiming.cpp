/*
 * Charges the shoulder weapon on physics steps and runs the slow-motion aiming that a full charge
 * allows. Starting saves the physics step, sets the shared aiming flag, slows time and holds the
 * joints' break forces; closing undoes these. Other code may end aiming by clearing the flag,
 * which the frame update notices and follows. Removal undoes an aiming still open, because time
 * and the flag belong to the engine, not to this component.
 */
#include "game/weapons/PlasmaAiming.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/StatTables.h"

namespace gb::game {

std::optional<float> PlasmaAiming::rechargeRateOf(const StatTables& tables, int model, int level) {
    return StatTables::cell(tables.plasmaRecharge, model, level);
}

void PlasmaAiming::onCreated() {
    computeRechargeRate();
    // The button shows the charge from the fight's first frame, not from its first physics step.
    if (button) button->setInteractable(isCharged());
    if (fillImage) fillImage->setFillAmount(charge);
    if (engine().hasAudio() && !sound_.valid()) sound_ = engine().audio().createSource();
}

void PlasmaAiming::onRemoved() {
    breaks_.release();
    if (aiming_) {
        engine().time().setFixedDeltaTime(stepBeforeAiming_);
        engine().time().setTimeScale(1.0f);
        engine().values().get<ShoulderWeaponFlags>().isShoulderWeapon = false;
        aiming_ = false;
    }
    if (sound_.valid() && engine().hasAudio()) engine().audio().destroySource(sound_);
    sound_ = {};
}

void PlasmaAiming::computeRechargeRate() {
    // Nothing fitted reads as model 0: the charge still runs, and nothing can fire it.
    const int model = activeModel(engine(), PartCategory::ShoulderWeapon).value_or(0);
    log().infof("ShoulderWeaponsAktivePrefs = {}", model);
    // Store keys count models from 1, so model 0 reads the key numbered 1; without a store the
    // level is 0.
    const int level = engine().hasStore()
                          ? engine().store().getInt(keys::numbered(keys::kShoulderWeaponReload, model + 1))
                          : 0;
    // A model or level outside the table leaves the rate as it was.
    if (const std::optional<float> rate = rechargeRateOf(StatTables::shared(engine()), model, level))
        rechargeRate = *rate;
}

void PlasmaAiming::onPhysicsStep() {
    // Must come before the early return below: aiming starts only with a full charge, so while it
    // lasts the rest is normally skipped.
    breaks_.follow();
    const bool charged = isCharged();
    if (button && button->interactable != charged) button->setInteractable(charged);
    if (charged) return;
    if (fillImage) fillImage->setFillAmount(charge);
    // At a rate of 0.3 a charge from 0 fills in about 3.3 seconds of physics time. The last step
    // may pass 1, so readiness tests for at least 1.
    charge += rechargeRate * time().fixedDeltaTime();
}

void PlasmaAiming::onFrame() {
    if (!aiming_) return;
    if (!engine().values().get<ShoulderWeaponFlags>().isShoulderWeapon) {
        // Whoever cleared the flag also put time back; only the panels are left to us.
        aiming_ = false;
        showFightControls(true);
        breaks_.release();
        return;
    }
    const auto& player = engine().values().get<PlayerHealthShared>();
    // The flag is still set here, so the full close is needed to put time back as well.
    if (player.isBroken || player.isNoEnergy) closeAiming();
}

void PlasmaAiming::showFightControls(bool show) {
    for (GameObject* panel : generalPanels)
        if (panel) panel->setActive(show);
    if (aimingPanel) aimingPanel->setActive(!show);
}

void PlasmaAiming::startAiming() {
    if (aiming_ || !isCharged()) return;
    aiming_ = true;
    showFightControls(false);
    engine().values().get<ShoulderWeaponFlags>().isShoulderWeapon = true;
    Time& t = engine().time();
    // Read before the next line replaces it, as closing restores this value.
    stepBeforeAiming_ = t.fixedDeltaTime();
    t.setFixedDeltaTime(aimPhysicsStep);
    t.setTimeScale(aimTimeScale);
    // Going from a step of 0.02 to 0.001 gives a ratio of 20. The divisor is the step now in
    // force, read back from the clock.
    breaks_.hold(scene(), stepBeforeAiming_ / t.fixedDeltaTime());
    if (sound_.valid()) engine().audio().playOnce(sound_, aimClip);
}

void PlasmaAiming::closeAiming() {
    if (!aiming_) return;
    aiming_ = false;
    showFightControls(true);
    engine().values().get<ShoulderWeaponFlags>().isShoulderWeapon = false;
    Time& t = engine().time();
    t.setFixedDeltaTime(stepBeforeAiming_);
    t.setTimeScale(1.0f);
    breaks_.release();
}

void PlasmaAiming::restartRecharge() {
    charge = 0;
}

void PlasmaAiming::remapReferences(const CloneMap& map) {
    map.remapAll(generalPanels);
    map.remap(aimingPanel);
    map.remap(button);
    map.remap(fillImage);
}

const OperationTable* PlasmaAiming::operations() const {
    // Built once and shared by every instance. The keys are plain strings, so a respelled one no
    // longer answers to its old name.
    static const OperationTable table =
        OperationTable()
            .add("CaluclateShoulderWeaponeRegenerateTime", &PlasmaAiming::computeRechargeRate)
            .add("ShoulderWeapon", &PlasmaAiming::startAiming)
            .add("CloseShoulderWeaponPanel", &PlasmaAiming::closeAiming)
            .add("ShoulderWeaponShootDone", &PlasmaAiming::restartRecharge);
    return &table;
}

}  // namespace gb::game
