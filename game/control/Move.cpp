#include "game/control/Move.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"

#include <algorithm>

namespace gb::game {
namespace {

// Rows by model; the columns are the upgrade levels 1 … 5.
constexpr RunSpeed kRunTable[12][5] = {
    {{120, 1.5f}, {128, 1.6f}, {140, 1.7f}, {150, 1.8f}, {160, 1.9f}},
    {{140, 1.8f}, {150, 1.9f}, {160, 2.0f}, {170, 2.1f}, {180, 2.2f}},
    {{128, 1.6f}, {140, 1.7f}, {150, 1.8f}, {160, 1.9f}, {170, 2.0f}},
    {{140, 1.8f}, {160, 2.0f}, {178, 2.2f}, {188, 2.4f}, {200, 2.6f}},
    {{140, 1.8f}, {160, 2.0f}, {178, 2.2f}, {188, 2.4f}, {200, 2.6f}},
    {{140, 1.8f}, {160, 2.0f}, {178, 2.2f}, {188, 2.4f}, {200, 2.6f}},
    {{120, 1.6f}, {140, 1.8f}, {160, 2.0f}, {180, 2.2f}, {200, 2.4f}},
    {{160, 2.0f}, {180, 2.2f}, {200, 2.4f}, {212, 2.6f}, {230, 2.8f}},
    {{140, 1.8f}, {160, 2.0f}, {178, 2.2f}, {188, 2.4f}, {200, 2.6f}},
    {{210, 2.2f}, {220, 2.4f}, {230, 2.6f}, {240, 2.8f}, {250, 3.0f}},
    {{160, 2.0f}, {165, 2.1f}, {170, 2.2f}, {180, 2.3f}, {190, 2.4f}},
    {{160, 1.8f}, {170, 2.0f}, {180, 2.2f}, {190, 2.4f}, {200, 2.6f}},
};

constexpr float kPunchTable[12][5] = {
    {1.5f, 1.8f, 2.1f, 2.4f, 2.7f}, {1.6f, 1.9f, 2.2f, 2.5f, 2.8f}, {1.7f, 2.0f, 2.3f, 2.6f, 2.9f},
    {1.8f, 2.1f, 2.4f, 2.7f, 3.0f}, {1.7f, 2.1f, 2.5f, 2.9f, 3.3f}, {1.8f, 2.2f, 2.6f, 3.0f, 3.4f},
    {2.0f, 2.3f, 2.6f, 2.9f, 3.2f}, {2.4f, 2.7f, 3.0f, 3.4f, 3.7f}, {2.0f, 2.3f, 2.6f, 2.9f, 3.2f},
    {2.4f, 2.8f, 3.2f, 3.6f, 4.0f}, {2.2f, 2.6f, 3.0f, 3.4f, 3.8f}, {2.0f, 2.4f, 2.8f, 3.2f, 3.6f},
};

// Guns 7 … 13.
constexpr float kGunTable[7][5] = {
    {1.0f, 1.4f, 1.6f, 1.8f, 2.0f},  {1.2f, 1.6f, 2.0f, 2.4f, 2.8f}, {1.2f, 1.6f, 2.0f, 2.4f, 2.8f},
    {1.5f, 2.0f, 2.5f, 3.0f, 3.5f},  {2.4f, 3.1f, 3.8f, 4.5f, 5.2f}, {2.0f, 2.5f, 3.0f, 3.5f, 4.0f},
    {5.0f, 6.0f, 7.0f, 8.0f, 10.0f},
};

int column(int level) {
    return std::max(level, 1) - 1;
}

void show(GameObject* object, bool visible) {
    if (object) object->setActive(visible);
}

}  // namespace

std::optional<RunSpeed> Move::runSpeed(int legsModel, int level) {
    if (legsModel < 0 || legsModel > 11 || level < 0 || level > 5) return std::nullopt;
    return kRunTable[legsModel][column(level)];
}

std::optional<float> Move::punchSpeed(int handsModel, int level) {
    if (handsModel < 0 || handsModel > 11 || level < 0 || level > 5) return std::nullopt;
    return kPunchTable[handsModel][column(level)];
}

std::optional<float> Move::shootSpeed(int gunModel, int level) {
    if (gunModel < 7 || gunModel > 13 || level < 0 || level > 5) return std::nullopt;
    return kGunTable[gunModel - 7][column(level)];
}

float Move::driveFactor(float energyCoef) {
    return std::clamp(energyCoef, 0.0f, 1.0f);
}

void Move::awake() {
    _legsBoolParameterHash = static_cast<int>(Animator::stringToHash(_legsBoolParameterName));
    _bodyBoolParameterHash = static_cast<int>(Animator::stringToHash(_bodyBoolParameterName));
    CalculateRunSpeed();
    CalculateHandsSpeed();
    CalculateShootSpeed();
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
    const int m = store.hasKey(keys::kPelvisAktivePrefs) ? store.getInt(keys::kPelvisAktivePrefs) : 0;
    if (m < 0 || m > 11) return;
    if (const auto cell = runSpeed(m, store.getInt(keys::numbered(keys::kLegsSpeedType, m + 1)))) {
        maxMoveSpeed = cell->maxMoveSpeed;
        animatorRunSpeed = cell->animatorRunSpeed;
    }
}

void Move::CalculateHandsSpeed() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    const int m = store.hasKey(keys::kHandsAktivePrefs) ? store.getInt(keys::kHandsAktivePrefs) : 0;
    if (m < 0 || m > 11) return;
    if (const auto cell = punchSpeed(m, store.getInt(keys::numbered(keys::kHandsSpeedType, m + 1))))
        animatorPunchSpeed = *cell;
}

void Move::CalculateShootSpeed() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    if (!store.hasKey(keys::kWeaponsAktivePrefs)) return;
    const int g = store.getInt(keys::kWeaponsAktivePrefs);
    log().infof("WeaponsAktivePrefs = {}", g);
    if (g < 7 || g > 13) return;
    if (const auto cell = shootSpeed(g, store.getInt(keys::numbered(keys::kGunSpeedType, g - 6))))
        animatorShootSpeed = *cell;
}

void Move::setBodyBool(std::string_view name, bool value) {
    if (_animBody) _animBody->setBool(name, value);
}

void Move::start() {
    setBodyBool("Punch", false);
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
    const bool hasStore = engine().hasStore();
    const bool fitted = hasStore && engine().store().hasKey(keys::kWeaponsAktivePrefs);
    if (fitted && engine().store().getInt(keys::kWeaponsAktivePrefs) > 6) {
        log().info("Is weapon aktive!");
        setBodyBool("WeaponIdle", true);
        if (Component* sw = engine().values().get<WeaponSwitchInstance>().changeWeaponButton)
            sw->callOperation("ChangeWeaponButt");
        show(_changeWeaponPanel, true);
        return;
    }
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

void Move::fixedUpdate() {
    const DriveFlags& flags = engine().values().get<DriveFlags>();
    const PlayerHPShared& hp = engine().values().get<PlayerHPShared>();
    const WeaponFlags& weapons = engine().values().get<WeaponFlags>();
    const bool halted = hp._isBroken || hp._isNoEnergy;
    const float dt = time().deltaTime();

    // Drive.
    const auto legsHash = static_cast<std::uint32_t>(_legsBoolParameterHash);
    if (halted || !(flags.isButtonPressMove || flags.isJoystickPressMove)) {
        if (_animLegs) {
            _animLegs->setBool(legsHash, false);
            _animLegs->setSpeed(animatorRunSpeed);
        }
        if (_acceleration > 1) _acceleration = 0;
    } else {
        if (_animLegs) {
            _animLegs->setBool(legsHash, true);
            _animLegs->setSpeed(animatorRunSpeed);
        }
        if (_acceleration < static_cast<float>(maxMoveSpeed)) _acceleration += 10;
        if (_pelvisBody) {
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
        if (_animBody) _animBody->setBool(bodyHash, false);
        if (Component* sw = engine().values().get<WeaponSwitchInstance>().changeWeaponButton)
            sw->callOperation("CheckBullets", 1);
    } else {
        if (_animBody) _animBody->setBool(bodyHash, true);
        if (volume < 1) volume += 2 * dt;
        const bool gun = engine().hasStore() && engine().store().hasKey(keys::kWeaponsAktivePrefs) &&
                         engine().store().getInt(keys::kWeaponsAktivePrefs) > 6 && weapons.isWeaponAktive;
        if (_animBody) _animBody->setSpeed(gun ? animatorShootSpeed : animatorPunchSpeed);
    }

    // Motor hum fades while idle.
    if (!flags.punch && !flags.isJoystickPressMove && !halted && volume > 0.3f) volume -= 0.5f * dt;
    if (_audioSource.valid() && engine().hasAudio()) engine().audio().setVolume(_audioSource, volume);
}

void Move::onDestroy() {
    if (_audioSource.valid() && engine().hasAudio()) engine().audio().destroySource(_audioSource);
    _audioSource = {};
}

void Move::remapReferences(const CloneMap& map) {
    map.remap(_animLegs);
    map.remap(_animBody);
    map.remap(_pelvisBody);
    for (GameObject** o : {&_punchButt, &_shootButt, &_bulletsPanel, &_changeWeaponPanel}) map.remap(*o);
    _audioSource = {};
}

}  // namespace gb::game
