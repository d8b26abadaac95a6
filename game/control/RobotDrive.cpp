/*
 * Drives the robot's legs, pelvis push and attack animation from the shared input flags, and keeps
 * the strain value that MotorHum turns into sound. Creation hashes the animator parameters and
 * looks up speeds by fitted part and stored level; the first update clears old presses and picks
 * the idle pose and buttons. Each physics step ramps and applies the push, then asks attackHeld
 * whether a strike is running, which stretches short taps to a full strike. Being broken or out of
 * energy stops both.
 */
#include "game/control/RobotDrive.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "engine/store/ProgressStore.h"
#include "game/control/DriveTuning.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/StatTables.h"

#include <algorithm>

namespace gb::game {
namespace {

// Buttons and panels are optional; a null one is skipped.
void show(GameObject* object, bool visible) {
    if (object) object->setActive(visible);
}

}  // namespace

// Needs both cells for the same model and level, so the top speed cannot change without the
// matching leg animation speed.
std::optional<RunSpeed> RobotDrive::runSpeed(const StatTables& tables, int legsModel, int level) {
    const auto top = StatTables::cell(tables.runSpeed, legsModel, level);
    const auto legs = StatTables::cell(tables.runAnimation, legsModel, level);
    if (!top || !legs) return std::nullopt;
    return RunSpeed{*top, *legs};
}

std::optional<float> RobotDrive::punchSpeed(const StatTables& tables, int handsModel, int level) {
    return StatTables::cell(tables.punchSpeed, handsModel, level);
}

std::optional<float> RobotDrive::shootSpeed(const StatTables& tables, int gunModel, int level) {
    // Models before the first gun have no fire rate, and without this check the subtraction below
    // would give a negative row.
    if (gunModel < StatTables::kFirstGun) return std::nullopt;
    return StatTables::cell(tables.fireRate, gunModel - StatTables::kFirstGun, level);
}

// MotorHum::effort uses this factor too, so the sound weakens together with the push as energy
// runs down.
float RobotDrive::driveFactor(float energyFactor) {
    return std::clamp(energyFactor, 0.0f, 1.0f);
}

void RobotDrive::onCreated() {
    // Hashed once for the per-step animator calls; changing a parameter name afterwards has no
    // effect.
    legsParameterHash = static_cast<int>(Animator::stringToHash(legsParameter));
    bodyParameterHash = static_cast<int>(Animator::stringToHash(bodyParameter));
    calculateRunSpeed();
    calculatePunchSpeed();
    calculateShootSpeed();
    // Replaces any value set on the component before creation with the shared tuning's.
    tapStrikeClipSeconds = DriveTuning::shared(engine()).tapStrikeClipSeconds;
}

void RobotDrive::calculateRunSpeed() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    // No fitted legs count as model 0, which reads key number 1, because the store's keys are
    // numbered from 1 and the table rows from 0.
    const int m = activeModel(engine(), PartCategory::Legs).value_or(0);
    // Without a matching cell both speeds keep their present values.
    if (const auto cell = runSpeed(StatTables::shared(engine()), m,
                                   store.getInt(keys::numbered(keys::kLegsSpeedType, m + 1)))) {
        maxMoveSpeed = cell->maxMoveSpeed;
        animatorRunSpeed = cell->animatorRunSpeed;
    }
}

void RobotDrive::calculatePunchSpeed() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    // Bare hands fall back to model 0, numbered in the store in the same way as the legs.
    const int m = activeModel(engine(), PartCategory::Hands).value_or(0);
    if (const auto cell = punchSpeed(StatTables::shared(engine()), m,
                                     store.getInt(keys::numbered(keys::kHandsSpeedType, m + 1))))
        animatorPunchSpeed = *cell;
}

void RobotDrive::calculateShootSpeed() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    const std::optional<int> weapon = activeModel(engine(), PartCategory::HandWeapon);
    // Without a hand weapon there is no gun to look up, so the shooting speed is left alone.
    if (!weapon) return;
    const int g = *weapon;
    log().infof("WeaponsAktivePrefs = {}", g);
    // Only models 7 to 13 have a stored gun level. Subtracting 6 gives key numbers 1 to 7, so
    // model 9 reads key 3.
    if (g < 7 || g > 13) return;
    if (const auto cell = shootSpeed(StatTables::shared(engine()), g,
                                     store.getInt(keys::numbered(keys::kGunSpeedType, g - 6))))
        animatorShootSpeed = *cell;
}

void RobotDrive::setBodyBool(std::string_view name, bool value) {
    if (bodyAnimator) bodyAnimator->setBool(name, value);
}

void RobotDrive::onFirstUpdate() {
    setBodyBool("Punch", false);
    // Presses from before this robot existed (another scene's) are not this fight's.
    engine().values().get<DriveFlags>().punchPresses = 0;
    // Testing uses the component's own `club` and `weapon` fields in place of the fitted weapon
    // and returns early. `club` is tested first and wins if both are set.
    if (isTesting) {
        if (club) {
            setBodyBool("DubinaIdle", true);
            show(punchButton, true);
            show(shootButton, false);
            show(bulletsPanel, false);
        } else if (weapon) {
            setBodyBool("WeaponIdle", true);
            show(punchButton, false);
            show(shootButton, true);
            show(bulletsPanel, true);
        }
        return;
    }
    // Hides the testing field of the same name; from here on `weapon` is the fitted model.
    const std::optional<int> weapon = activeModel(engine(), PartCategory::HandWeapon);
    const bool fitted = weapon.has_value();
    // Above 6 is a gun: the weapon switch button gets the operation call, if it exists, and the
    // return skips the melee button setup below.
    if (fitted && *weapon > 6) {
        log().info("Is weapon aktive!");
        setBodyBool("WeaponIdle", true);
        if (Component* sw = engine().values().get<WeaponSwitchInstance>().changeWeaponButton)
            sw->callOperation("ChangeWeaponButt");
        show(changeWeaponPanel, true);
        return;
    }
    // Melee weapons, models up to 6, differ from empty hands by their idle pose; the buttons below
    // are the same for both.
    if (fitted) {
        log().info("Is dubina aktive!");
        setBodyBool("DubinaIdle", true);
    } else {
        log().info("No weapon!");
    }
    show(punchButton, true);
    show(shootButton, false);
    show(changeWeaponPanel, false);
}

// Needs both the active flag and a gun model, since a gun may be fitted but not in use. An empty
// optional compares less than 6 and so gives false.
bool RobotDrive::gunInUse() {
    return engine().values().get<WeaponFlags>().isWeaponActive &&
           activeModel(engine(), PartCategory::HandWeapon) > 6;
}

// Call once per physics step: each call takes one step off the tap timer and uses up the waiting
// presses.
bool RobotDrive::attackHeld(DriveFlags& flags, bool halted) {
    const float dt = time().deltaTime();
    // Counted down before new presses are read, so a fresh tap gets its full hold.
    tapHoldLeft_ = std::max(0.0f, tapHoldLeft_ - dt);
    // Presses made while halted are thrown away, so they do not turn into a strike once the robot
    // recovers.
    if (halted) {
        flags.punchPresses = 0;
        tapHoldLeft_ = 0;
        return false;
    }
    // Several presses since the last step merge into one strike.
    if (flags.punchPresses > 0) {
        // However short the press was, its strike plays through: a tap starts one punch (or swing, or
        // shot), and a tap during one starts the next.
        flags.punchPresses = 0;
        // The lower limit of 0.05 prevents a division by zero and keeps the hold at no more than
        // 20 times the clip's length.
        const float speed = std::max(gunInUse() ? animatorShootSpeed : animatorPunchSpeed, 0.05f);
        // A faster animation needs a shorter hold: a 1 s clip at speed 2 is held for 0.5 s, which
        // is 25 steps of 0.02 s. A new tap restarts the timer instead of adding to it.
        tapHoldLeft_ = tapStrikeClipSeconds / speed;
    }
    // Under half a step left is over: the hold ends on the step nearest its end, not one late on rounding.
    return flags.punch || tapHoldLeft_ > 0.5f * dt;
}

void RobotDrive::onPhysicsStep() {
    DriveFlags& flags = engine().values().get<DriveFlags>();
    const PlayerHealthShared& hp = engine().values().get<PlayerHealthShared>();
    const WeaponFlags& weapons = engine().values().get<WeaponFlags>();
    const bool halted = hp.isBroken || hp.isNoEnergy;
    const float dt = time().deltaTime();

    // Drive.
    const auto legsHash = static_cast<std::uint32_t>(legsParameterHash);
    // Halting takes the same path as releasing the input, so the legs stop even while a direction
    // is held.
    if (halted || !(flags.isButtonPressMove || flags.isJoystickPressMove)) {
        if (legsAnimator) {
            legsAnimator->setBool(legsHash, false);
            legsAnimator->setSpeed(animatorRunSpeed);
        }
        // The ramp restarts from zero after each stop; MotorHum reads this value as the drive's
        // effort.
        if (acceleration > 1) acceleration = 0;
    } else {
        if (legsAnimator) {
            legsAnimator->setBool(legsHash, true);
            legsAnimator->setSpeed(animatorRunSpeed);
        }
        // Grows by a fixed 10 per physics step until it reaches the maximum. The test precedes the
        // addition, so a maximum of 25 ends at 30; MotorHum clamps the ratio for this reason.
        if (acceleration < static_cast<float>(maxMoveSpeed)) acceleration += 10;
        if (pelvisBody) {
            // Pushes along the pelvis's present facing, which PelvisSteering turns, so the path
            // curves while the pelvis is still turning.
            const glm::vec3 forward = pelvisBody->rotation() * glm::vec3(0, 0, 1);
            pelvisBody->addForce(forward * (acceleration * driveFactor(hp.energyFactor) * pushPerUnit),
                                 ForceMode::Acceleration);
        }
    }

    // Attack.
    const auto bodyHash = static_cast<std::uint32_t>(bodyParameterHash);
    // Runs on halted steps as well, which lets it drop waiting presses and clear the timer.
    const bool attacking = attackHeld(flags, halted);
    if (!attacking) {
        if (bodyAnimator) bodyAnimator->setBool(bodyHash, false);
    } else if (weapons.isNoBullets && weapons.isWeaponActive) {
        // With an active but empty gun the attack animation stays off, and the switch button, if
        // there is one, is asked to check the bullets on each such step.
        if (bodyAnimator) bodyAnimator->setBool(bodyHash, false);
        if (Component* sw = engine().values().get<WeaponSwitchInstance>().changeWeaponButton)
            sw->callOperation("CheckBullets", 1);
    } else {
        if (bodyAnimator) bodyAnimator->setBool(bodyHash, true);
        // This is strain rather than loudness: MotorHum::strain maps 0.3 to 1 onto 0 to 1. It
        // gains 2 per second and may pass 1 by less than one step's increase, which MotorHum
        // clamps.
        if (volume < 1) volume += 2 * dt;
        // Chosen on each step, so switching between gun and fists during an attack changes the
        // speed at once.
        if (bodyAnimator) bodyAnimator->setSpeed(gunInUse() ? animatorShootSpeed : animatorPunchSpeed);
    }

    // The strain settles while idle.
    if (!attacking && !flags.isJoystickPressMove && !halted && volume > 0.3f) volume -= 0.5f * dt;
}

void RobotDrive::remapReferences(const CloneMap& map) {
    map.remap(legsAnimator);
    map.remap(bodyAnimator);
    map.remap(pelvisBody);
    // Iterates over the addresses of the fields, so the remap changes the members themselves and
    // not copies.
    for (GameObject** o : {&punchButton, &shootButton, &bulletsPanel, &changeWeaponPanel}) map.remap(*o);
}

}  // namespace gb::game
