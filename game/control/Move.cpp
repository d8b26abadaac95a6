/*
 * Drives the robot's legs, pelvis push, attack animation and motor sound from the shared input
 * flags. At creation it hashes the animator parameters, looks up speeds by fitted part and stored
 * upgrade level, and starts the looping hum. The first update picks the idle pose and the buttons
 * to show. Each physics step then reads the flags and the player's state, handles driving and
 * attacking separately, and sets the hum's volume from the strain built up by attacking.
 */
#include "game/control/Move.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/StatTables.h"

#include <algorithm>

namespace gb::game {
namespace {

// Null is accepted, so a robot without some of the buttons or panels still works.
void show(GameObject* object, bool visible) {
    if (object) object->setActive(visible);
}

}  // namespace

std::optional<RunSpeed> Move::runSpeed(const StatTables& tables, int legsModel, int level) {
    const auto top = StatTables::cell(tables.runSpeed, legsModel, level);
    const auto legs = StatTables::cell(tables.runAnimation, legsModel, level);
    // Top speed and leg animation speed go together: if either cell is absent, neither is returned
    // and the caller keeps both old values.
    if (!top || !legs) return std::nullopt;
    return RunSpeed{*top, *legs};
}

std::optional<float> Move::punchSpeed(const StatTables& tables, int handsModel, int level) {
    return StatTables::cell(tables.punchSpeed, handsModel, level);
}

std::optional<float> Move::shootSpeed(const StatTables& tables, int gunModel, int level) {
    // Weapon models below kFirstGun have no fire rate; for the others the subtraction turns the
    // model number into a table row starting at 0.
    if (gunModel < StatTables::kFirstGun) return std::nullopt;
    return StatTables::cell(tables.fireRate, gunModel - StatTables::kFirstGun, level);
}

// Above 1 energy adds no extra push, and below 0 it cannot reverse the push.
float Move::driveFactor(float energyCoef) {
    return std::clamp(energyCoef, 0.0f, 1.0f);
}

void Move::onCreated() {
    // The parameter names are hashed here, before the physics steps that set the animator flags by
    // hash; a name changed later has no effect.
    _legsBoolParameterHash = static_cast<int>(Animator::stringToHash(_legsBoolParameterName));
    _bodyBoolParameterHash = static_cast<int>(Animator::stringToHash(_bodyBoolParameterName));
    CalculateRunSpeed();
    CalculateHandsSpeed();
    CalculateShootSpeed();
    // A source that is already valid is kept, so a second hum is not started over the first.
    if (!_audioSource.valid() && engine().hasAudio()) {
        AudioSourceSettings hum;
        hum.clip = "motor_hum";
        hum.loop = true;
        hum.volume = volume;
        _audioSource = engine().audio().createSource(hum);
        engine().audio().play(_audioSource);
    }
}

void Move::CalculateRunSpeed() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    // With no legs fitted, model 0 is used. Table rows count from 0 but the store's keys from 1,
    // so model 0 reads key number 1.
    const int m = activeModel(engine(), PartCategory::Legs).value_or(0);
    // When the tables have no cell for this model and level, the speeds already set on the
    // component stay.
    if (const auto cell = runSpeed(StatTables::shared(engine()), m,
                                   store.getInt(keys::numbered(keys::kLegsSpeedType, m + 1)))) {
        maxMoveSpeed = cell->maxMoveSpeed;
        animatorRunSpeed = cell->animatorRunSpeed;
    }
}

void Move::CalculateHandsSpeed() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    // Falls back to model 0 like the legs, with the same shift of one between model and key
    // number.
    const int m = activeModel(engine(), PartCategory::Hands).value_or(0);
    if (const auto cell = punchSpeed(StatTables::shared(engine()), m,
                                     store.getInt(keys::numbered(keys::kHandsSpeedType, m + 1))))
        animatorPunchSpeed = *cell;
}

void Move::CalculateShootSpeed() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    const std::optional<int> weapon = activeModel(engine(), PartCategory::HandWeapon);
    // There is no fallback model here: without a hand weapon the shooting speed keeps its present
    // value.
    if (!weapon) return;
    const int g = *weapon;
    log().infof("WeaponsAktivePrefs = {}", g);
    // Models 7 to 13 are the guns with stored levels, under key numbers 1 to 7: model 7 reads key
    // 1 and model 13 reads key 7.
    if (g < 7 || g > 13) return;
    if (const auto cell = shootSpeed(StatTables::shared(engine()), g,
                                     store.getInt(keys::numbered(keys::kGunSpeedType, g - 6))))
        animatorShootSpeed = *cell;
}

void Move::setBodyBool(std::string_view name, bool value) {
    if (_animBody) _animBody->setBool(name, value);
}

void Move::onFirstUpdate() {
    setBodyBool("Punch", false);
    // In testing, the component's own fields choose the pose and buttons and the fitted weapon is
    // not consulted. `dubina` wins if both are set; with neither, the buttons stay as they are.
    if (isTesting) {
        if (dubina) {
            setBodyBool("DubinaIdle", true);
            show(_punchButt, true);
            show(_shootButt, false);
            show(_bulletsPanel, false);
        } else if (weapon) {
            setBodyBool("WeaponIdle", true);
            show(_punchButt, false);
            show(_shootButt, true);
            show(_bulletsPanel, true);
        }
        return;
    }
    const std::optional<int> weapon = activeModel(engine(), PartCategory::HandWeapon);
    const bool fitted = weapon.has_value();
    // Models above 6 are guns. This branch hands over to the weapon switch button by operation
    // name and returns before the punch and shoot buttons are set below.
    if (fitted && *weapon > 6) {
        log().info("Is weapon aktive!");
        setBodyBool("WeaponIdle", true);
        if (Component* sw = engine().values().get<WeaponSwitchInstance>().changeWeaponButton)
            sw->callOperation("ChangeWeaponButt");
        show(_changeWeaponPanel, true);
        return;
    }
    // A fitted model of 6 or below is a melee weapon: it has its own idle pose but shares the
    // punch button with bare hands.
    if (fitted) {
        log().info("Is dubina aktive!");
        setBodyBool("DubinaIdle", true);
    } else {
        log().info("No weapon!");
    }
    show(_punchButt, true);
    show(_shootButt, false);
    show(_changeWeaponPanel, false);
}

void Move::onPhysicsStep() {
    const DriveFlags& flags = engine().values().get<DriveFlags>();
    const PlayerHPShared& hp = engine().values().get<PlayerHPShared>();
    const WeaponFlags& weapons = engine().values().get<WeaponFlags>();
    // A broken robot and one without energy are treated alike: neither drives nor attacks,
    // whatever is held.
    const bool halted = hp._isBroken || hp._isNoEnergy;
    const float dt = time().deltaTime();

    // Drive.
    const auto legsHash = static_cast<std::uint32_t>(_legsBoolParameterHash);
    // Keys and joystick have separate flags and either one is enough to drive.
    if (halted || !(flags.isButtonPressMove || flags.isJoystickPressMove)) {
        if (_animLegs) {
            _animLegs->setBool(legsHash, false);
            _animLegs->setSpeed(animatorRunSpeed);
        }
        // Releasing the input drops the ramp at once, so the next press builds up from zero again.
        if (_acceleration > 1) _acceleration = 0;
    } else {
        if (_animLegs) {
            _animLegs->setBool(legsHash, true);
            _animLegs->setSpeed(animatorRunSpeed);
        }
        // Adds 10 per physics step, not per second, so the ramp's duration follows the step rate.
        // The limit is tested before adding and can be passed: with a maximum of 45 the fifth step
        // reaches 50.
        if (_acceleration < static_cast<float>(maxMoveSpeed)) _acceleration += 10;
        if (_pelvisBody) {
            // The push follows the pelvis's own forward axis, so the robot goes where the pelvis
            // currently faces, even in the middle of a turn.
            const glm::vec3 forward = _pelvisBody->rotation() * glm::vec3(0, 0, 1);
            _pelvisBody->addForce(forward * (_acceleration * driveFactor(hp.energyCoef) * pushPerUnit),
                                  ForceMode::Acceleration);
        }
    }

    // Attack.
    const auto bodyHash = static_cast<std::uint32_t>(_bodyBoolParameterHash);
    if (!flags.punch || halted) {
        if (_animBody) _animBody->setBool(bodyHash, false);
    } else if (weapons.isNoBullets && weapons.isWeaponAktive) {
        // An active gun without bullets does not play the attack; instead the switch button is
        // asked to check the bullets on each step while the attack is held.
        if (_animBody) _animBody->setBool(bodyHash, false);
        if (Component* sw = engine().values().get<WeaponSwitchInstance>().changeWeaponButton)
            sw->callOperation("CheckBullets", 1);
    } else {
        if (_animBody) _animBody->setBool(bodyHash, true);
        // Rises by 2 per second, from 0.3 to 1 in about 0.35 s, and may end up to one step's
        // increase above 1.
        if (volume < 1) volume += 2 * dt;
        // An empty optional compares less than any number, so having no hand weapon counts as no
        // gun.
        const bool gun = weapons.isWeaponAktive && activeModel(engine(), PartCategory::HandWeapon) > 6;
        if (_animBody) _animBody->setSpeed(gun ? animatorShootSpeed : animatorPunchSpeed);
    }

    // Motor hum fades while idle.
    if (!flags.punch && !flags.isJoystickPressMove && !halted && volume > 0.3f) volume -= 0.5f * dt;
    // Sent on each step because the strain may have changed either way above; falling at 0.5 per
    // second, it takes 1.4 s from 1 to 0.3.
    if (_audioSource.valid() && engine().hasAudio()) engine().audio().setVolume(_audioSource, volume);
}

void Move::onRemoved() {
    if (_audioSource.valid() && engine().hasAudio()) engine().audio().destroySource(_audioSource);
    // Clearing the id keeps later calls from using the destroyed source.
    _audioSource = {};
}

void Move::remapReferences(const CloneMap& map) {
    map.remap(_animLegs);
    map.remap(_animBody);
    map.remap(_pelvisBody);
    for (GameObject** o : {&_punchButt, &_shootButt, &_bulletsPanel, &_changeWeaponPanel}) map.remap(*o);
    // The id came from the object this was cloned from, which still owns that sound; clearing it
    // lets onCreated make a separate one.
    _audioSource = {};
}

}  // namespace gb::game
