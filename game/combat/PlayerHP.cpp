/*
 * Keeps the player robot's health and battery charge and turns them into bars, warnings, joint
 * springs and defeat. onCreated collects the widgets and fills the battery; onFirstUpdate fills
 * the health from the sum the part models have added by then. After that two paths run side by
 * side: onPhysicsStep drains the charge and hands it through UpdateEnergyScrollCountUi to the
 * springs, while Damage goes through GetDamage to the health and on to Defeat. The flags and
 * charge factor in PlayerHPShared tie the paths together, and RechargeBattary and RepaireRobot set
 * them back.
 */
#include "game/combat/PlayerHP.h"

#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboController.h"
#include "game/combat/SceneLookup.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/UIController.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/StatTables.h"

#include <algorithm>

namespace gb::game {

namespace {

// Health taken per unit of hit weight, indexed by the tag's number less one: number 1 takes 0.8,
// number 8 takes 10.2 and number 9 only 5.5. Raising the count without adding a value gives the
// new number 0 damage.
constexpr float kEnemyHandDamage[tags::kEnemyHandCount] = {0.8f,  1.2f, 1.5f, 2.1f,  2.5f,  3,  4.5f, 10.2f,
                                                           5.5f,  6.8f, 8,    16,    12,    14, 16,   45,
                                                           18.5f, 21,   24,   26.2f, 28.8f, 35, 48,   160};
constexpr float kEnemyDubinaDamage[tags::kEnemyDubinaCount] = {7, 10, 12, 15, 18, 20, 20};
constexpr float kEnemyBulletDamage[tags::kEnemyBulletCount] = {1.5f, 2, 2.5f, 3.2f, 4, 6, 7};
constexpr float kBareEnemyHandDamage = 0.5f;
constexpr float kDrobBulletDamage = 1.5f;
constexpr float kAxeEnemyDamage = 5;

/// Contact speeds that split the hits on the player into light, medium and strong.
constexpr float kMediumHitSpeed = 20;
// Both limits belong to the medium band: 20 and 33 are medium, 19.9 is light and 33.1 is strong.
constexpr float kStrongHitSpeed = 33;
/// Combo count from which the joints get their bonus, and the bonus.
constexpr int kJointBonusCombo = 5;
// Added to the charge spring. At 30% charge and the default full spring of 50000 a joint gets
// 15000, or 35000 with the bonus.
constexpr int kJointBonus = 20000;
/// The pelvis keeps a firm spring down to this charge spring, then holds this value until it goes limp.
constexpr float kPelvisHoldSpring = 20000;
constexpr float kPelvisLimpBelow = 100;
constexpr float kRechargedPelvisSpring = 50000;
/// Pelvis drag while a repaired robot gets up, and its usual value.
constexpr float kRecoveryDrag = 30;
constexpr float kFixedDrag = 10;
constexpr float kRecoverySeconds = 0.2f;
constexpr float kLateLightSoundDelay = 0.2f;

void show(GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

/// Once the last enemy is destroyed the fight is won: nothing hurts the robot any more.
bool fightWon(Engine& engine) {
    return engine.values().get<FightTotals>().isWon;
}

}  // namespace

// --- shared state ---

float PlayerHP::playerFullHP() const {
    // The sum lives in the engine's values and not in this object, so part models can add to it
    // before this component has read it.
    return engine().values().get<PlayerHPShared>().playerFullHP;
}
float PlayerHP::energyCoef() const {
    return engine().values().get<PlayerHPShared>().energyCoef;
}
bool PlayerHP::isBroken() const {
    return isBroken(engine());
}
bool PlayerHP::isNoEnergy() const {
    return isNoEnergy(engine());
}
bool PlayerHP::isBroken(Engine& engine) {
    return engine.values().get<PlayerHPShared>()._isBroken;
}
bool PlayerHP::isNoEnergy(Engine& engine) {
    return engine.values().get<PlayerHPShared>()._isNoEnergy;
}

// The recorded history size marks the sum as belonging to the current scene load. Without it each
// part model would find a mismatch in its onCreated and wipe what the earlier ones had added.
void PlayerHP::ResetFullHP(Engine& engine) {
    auto& shared = engine.values().get<PlayerHPShared>();
    shared.playerFullHP = 0;
    shared.fullHPSceneLoad = engine.loadHistory().size();
}

// --- tables ---

std::optional<float> PlayerHP::damagePerWeight(std::string_view tag, float fullHP) {
    // The bare hand tag is matched whole before the numbered families are tried. For those,
    // familyNumber's 0 means no match, and any other result is used less one as the array index.
    if (tag == tags::kEnemyHand) return kBareEnemyHandDamage;
    if (int n = tags::familyNumber(tag, tags::kEnemyHandPrefix, tags::kEnemyHandCount))
        return kEnemyHandDamage[n - 1];
    if (int n = tags::familyNumber(tag, tags::kEnemyDubinaPrefix, tags::kEnemyDubinaCount))
        return kEnemyDubinaDamage[n - 1];
    if (int n = tags::familyNumber(tag, tags::kEnemyBulletPrefix, tags::kEnemyBulletCount))
        return kEnemyBulletDamage[n - 1];
    if (tag == tags::kDrobBullet) return kDrobBulletDamage;
    if (tag == tags::kAxeEnemy) return kAxeEnemyDamage;
    // Scales with the robot: at 400 full health a unit of weight takes 20, so a strong hit takes
    // 30.
    if (tag == tags::kMolotA4) return fullHP / 20;
    return std::nullopt;
}

std::optional<float> PlayerHP::batteryCapacity(const StatTables& tables, int model, int level) {
    if (const auto capacity = StatTables::cell(tables.batteryCapacity, model, level))
        return static_cast<float>(*capacity);
    return std::nullopt;
}

float PlayerHP::weightOf(int punchPower) {
    switch (punchPower) {
        case 1:
            return 0.5f;
        case 2:
            return 1.0f;
        case 3:
            return 1.5f;
        default:
            return 0.0f;
    }
}

// --- lifecycle ---

void PlayerHP::onCreated() {
    // References set up beforehand win; the scene and the HUD fill only the empty ones. Whatever
    // is still null afterwards is skipped where it is used.
    if (!_uiController) _uiController = findInScene<UIController>(scene());
    if (!_comboController) _comboController = findInScene<ComboController>(scene());
    if (_uiController) {
        const PlayerStatusWidgets& w = _uiController->_playerStatus;
        if (!_hpScroll) _hpScroll = w.hpScroll;
        if (!_energyScroll) _energyScroll = w.energyScroll;
        if (!_warningHpIMG) _warningHpIMG = w.warningHpIMG;
        if (!_warningEnergyIMG) _warningEnergyIMG = w.warningEnergyIMG;
        if (!_warningEnergyTXT) _warningEnergyTXT = w.warningEnergyTXT;
        if (!_warningPanel) _warningPanel = w.warningPanel;
        if (!_energyScrollAnimation) _energyScrollAnimation = w.energyScrollAnimation;
    }
    // The capacity has to be known before the battery is filled from it on the next line.
    CalculateBattarieLoadData();
    _playerCurrentEnergy = playerMaxEnergy;
    engine().values().get<PlayerHPShared>().energyCoef = kEnergyCoefFresh;
}

void PlayerHP::onFirstUpdate() {
    auto& shared = engine().values().get<PlayerHPShared>();
    shared._isBroken = false;
    shared._isNoEnergy = false;
    // Read here and not in onCreated, where the part models are still adding to the sum.
    _playerCurrentHP = shared.playerFullHP;
    UpdateHPScrollCountUI();
}

void PlayerHP::CalculateBattarieLoadData() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    // Without an active battery model the first one, 0, is used. The store key counts from 1 and
    // the table from 0, so model 2 reads key number 3 and row 2.
    const int model = activeModel(engine(), PartCategory::Battery).value_or(0);
    const int level = store.getInt(keys::numbered(keys::kBattaryEnergyType, model + 1));
    // A model or level outside the table leaves playerMaxEnergy at its set-up value.
    if (auto capacity = batteryCapacity(StatTables::shared(engine()), model, level))
        playerMaxEnergy = *capacity;
}

void PlayerHP::onPhysicsStep() {
    auto& shared = engine().values().get<PlayerHPShared>();
    // The limit lies between 0 and kEnergyCoefEmpty (-7). A factor of 0 must still get through
    // once, so that the update can declare the battery empty; the -7 it then sets stops the drain.
    // With the default 80 units at 10 per second that takes about 8 seconds.
    if (shared.energyCoef > -5 && !shared._isBroken && !fightWon(engine())) {
        // Clamped at 0: the last step of a battery sets springs of 0, never negative ones.
        _playerCurrentEnergy =
            std::max(0.0f, _playerCurrentEnergy - _energyPowerSpeed * time().fixedDeltaTime());
        UpdateEnergyScrollCountUi();
    }

    // Set after the springs were written above, so a change in the combo reaches them on the next
    // physics step.
    comboJointBonus = _comboController && _comboController->comboNum >= kJointBonusCombo ? kJointBonus : 0;

    const float hpFill =
        _hpScroll ? _hpScroll->fillAmount : (playerFullHP() > 0 ? _playerCurrentHP / playerFullHP() : 0.0f);
    // _isLowHP makes this run once per drop below the limit; without it the clip and the panel
    // animation would start again on every physics step. A fill of exactly 0.4 counts as enough.
    if (hpFill < kWarningFraction && !_isLowHP) {
        show(_warningHpIMG, true);
        show(_warningPanel, true);
        playPanel("WarningPanel");
        if (_audioS) _audioS->playOnce(_warningClip);
        _isLowHP = true;
    } else if (hpFill >= kWarningFraction && _isLowHP) {
        show(_warningHpIMG, false);
        show(_warningPanel, false);
        _isLowHP = false;
    }

    // Works like the health check, with a latch of its own. Without a bar the fraction is
    // computed, and a capacity of 0 counts as empty.
    const float energyFill = _energyScroll
                                 ? _energyScroll->fillAmount
                                 : (playerMaxEnergy > 0 ? _playerCurrentEnergy / playerMaxEnergy : 0.0f);
    if (energyFill < kWarningFraction && !_isLowEnergy) {
        show(_warningEnergyIMG, true);
        show(_warningEnergyTXT, true);
        show(_warningPanel, true);
        playPanel("WarningPanel");
        if (_energyScrollAnimation) _energyScrollAnimation->play("ScrollNoEnergy");
        if (_audioS) _audioS->playOnce(_warningClip);
        _isLowEnergy = true;
    } else if (energyFill >= kWarningFraction && _isLowEnergy) {
        show(_warningEnergyIMG, false);
        show(_warningEnergyTXT, false);
        show(_warningPanel, false);
        if (_energyScrollAnimation) _energyScrollAnimation->play("ScrollEnergy");
        _isLowEnergy = false;
    }
}

// --- bars and springs ---

void PlayerHP::UpdateHPScrollCountUI() {
    // A full health of 0 shows an empty bar instead of dividing by zero.
    const float full = playerFullHP();
    if (_hpScroll) _hpScroll->setFillAmount(full > 0 ? _playerCurrentHP / full : 0.0f);
}

void PlayerHP::UpdateEnergyScrollCountUi() {
    auto& shared = engine().values().get<PlayerHPShared>();
    // The fresh value 100 serves only to enter this branch and is replaced by the real fraction
    // before anything uses it. With 60 of 80 units left the factor becomes 0.75 and the charge
    // spring 37500. Once the factor is 0, the next call goes to the other branch.
    if (shared.energyCoef > 0) {
        shared.energyCoef = playerMaxEnergy > 0 ? _playerCurrentEnergy / playerMaxEnergy : 0.0f;
        if (_energyScroll) _energyScroll->setFillAmount(shared.energyCoef);
        SetPelvisJointEnergy(jointPositionSpringCount * shared.energyCoef);
    } else if (!fightWon(engine())) {
        // Declared empty on the update after the one that first found no charge left.
        if (_uiController) _uiController->PlayerNoEnergy();
        playPanel("WarningPanelFinish");
        shared._isNoEnergy = true;
        shared.energyCoef = kEnergyCoefEmpty;
    }
}

void PlayerHP::SetPelvisJointEnergy(float energyCount) {
    const float bonus = static_cast<float>(comboJointBonus);
    for (ConfigurableJoint* joint : _joints)
        if (joint) joint->setSpring(std::max(0.0f, bonus + energyCount));
    // The pelvis is held up longer than the other joints. A charge spring of 15000 gives it 20000,
    // or 40000 with the combo bonus, and one of 20000 or more leaves its spring as it is. Below
    // 100 it gets only the charge factor's share of the bonus: at a factor of 0.001 that is 20
    // with a combo and 0 without.
    if (!_pelvisJoint) return;
    if (energyCount > kPelvisLimpBelow && energyCount < kPelvisHoldSpring)
        _pelvisJoint->setSpring(bonus + kPelvisHoldSpring);
    else if (energyCount < kPelvisLimpBelow)
        _pelvisJoint->setSpring(std::max(0.0f, energyCoef() * bonus));
}

// --- hits ---

void PlayerHP::Damage(const std::string& tag, float powerPunch) {
    if (fightWon(engine())) return;
    // A broken or discharged robot loses no more health, makes no hit sound and keeps its combo.
    if (!isNoEnergy() && !isBroken()) {
        if (powerPunch < kMediumHitSpeed) {
            GetDamage(tag, 1);
            LitlePanchSound();
        } else if (powerPunch <= kStrongHitSpeed) {
            GetDamage(tag, 2);
            MediumPanchSound();
        } else {
            GetDamage(tag, 3);
            invoke("LitlePanchSound", kLateLightSoundDelay);
            MediumPanchSound();
        }
        // Needed before the next physics step, which reads the bar's fill to decide on the
        // warning.
        UpdateHPScrollCountUI();
    }
    // Tested even when this hit dealt nothing, because a part's trigger may already have brought
    // the health to zero without starting the defeat.
    if (_playerCurrentHP <= 0) Defeat();
}

void PlayerHP::GetDamage(const std::string& tag, int punchPower) {
    if (punchPower == 2 || punchPower == 3) {
        // Medium and strong hits break the combo, also when the tag turns out to deal nothing.
        if (_comboController) {
            _comboController->ResetCombo();
            _comboController->SlideImage(false);
        }
    }
    // For example, a strong hit by hand number 3 takes 1.5 * 1.5 = 2.25.
    const float weight = weightOf(punchPower);
    if (auto damage = damagePerWeight(tag, playerFullHP())) {
        // The statistics count only health that was really there. With 3 left and a hit worth 12,
        // damageTaken grows by 3 while the health falls to -9; a hit at zero or below is not
        // counted.
        const float taken = std::min(weight * *damage, std::max(_playerCurrentHP, 0.0f));
        _playerCurrentHP -= weight * *damage;
        if (taken > 0) {
            auto& stats = engine().values().get<FightStats>();
            ++stats.hitsTaken;
            stats.damageTaken += taken;
        }
    }
}

void PlayerHP::Defeat() {
    if (fightWon(engine())) return;
    log().info("Defeat");
    for (ConfigurableJoint* joint : _joints)
        if (joint) joint->setSpring(0);
    if (_uiController) _uiController->PlayerDestroyed();
    playPanel("WarningPanelFinish");
    // This flag also stops the energy update in onPhysicsStep, which would otherwise stiffen the
    // joints again from the remaining charge.
    engine().values().get<PlayerHPShared>()._isBroken = true;
}

void PlayerHP::RechargeBattary() {
    auto& shared = engine().values().get<PlayerHPShared>();
    shared._isNoEnergy = false;
    // A positive factor lets onPhysicsStep drain again and sends the next update into the charge
    // branch.
    shared.energyCoef = kEnergyCoefFresh;
    _playerCurrentEnergy = playerMaxEnergy;
    // Set directly, because SetPelvisJointEnergy leaves the pelvis alone at a high charge spring
    // and it would stay limp.
    if (_pelvisJoint) _pelvisJoint->setSpring(kRechargedPelvisSpring);
    if (_uiController) _uiController->RechargePlayer();
    // The high drag lasts until SetFixedRigidbodyDrag restores the usual value 0.2 seconds later.
    setPelvisDrag(kRecoveryDrag);
    invoke("SetFixedRigidbodyDrag", kRecoverySeconds);
    if (_comboController) _comboController->SlideImage(true);
}

void PlayerHP::RepaireRobot() {
    // With the flag cleared the energy update runs again if charge is left, and it gives the
    // joints back the springs Defeat set to 0. The battery itself is not refilled here.
    engine().values().get<PlayerHPShared>()._isBroken = false;
    _playerCurrentHP = playerFullHP();
    if (_uiController) _uiController->RechargePlayer();
    // The refilled bar lets the next physics step take the low-health warning down.
    UpdateHPScrollCountUI();
    setPelvisDrag(kRecoveryDrag);
    invoke("SetFixedRigidbodyDrag", kRecoverySeconds);
    if (_comboController) _comboController->SlideImage(true);
}

void PlayerHP::SetFixedRigidbodyDrag() {
    setPelvisDrag(kFixedDrag);
}

void PlayerHP::setPelvisDrag(float drag) {
    if (_pelvisRB) _pelvisRB->setDrag(drag);
}

void PlayerHP::LitlePanchSound() {
    if (_audioS) _audioS->playRandom(_litlePunchsSounds, 0.7f);
}

void PlayerHP::MediumPanchSound() {
    if (_audioS) _audioS->playRandom(_mediumPunchClip, 1.0f);
}

void PlayerHP::playPanel(const std::string& clip) {
    if (!_warningPanel) return;
    if (auto* animation = _warningPanel->getComponent<ui::Animator>()) animation->play(clip);
}

// A new pointer to a scene object or component belongs in this list too, or a clone would keep
// referring to the source's object.
void PlayerHP::remapReferences(const CloneMap& map) {
    map.remap(_hpScroll);
    map.remap(_energyScroll);
    map.remap(_pelvisJoint);
    map.remapAll(_joints);
    map.remap(_audioS);
    map.remap(_uiController);
    map.remap(_pelvisRB);
    map.remap(_comboController);
    map.remap(_warningHpIMG);
    map.remap(_warningEnergyIMG);
    map.remap(_warningEnergyTXT);
    map.remap(_warningPanel);
    map.remap(_energyScrollAnimation);
}

const OperationTable* PlayerHP::operations() const {
    // The delayed calls find their methods by these strings, so "SetFixedRigidbodyDrag" and
    // "LitlePanchSound" must stay equal to the names passed to invoke.
    static const OperationTable table =
        OperationTable()
            .add("UpdateHPScrollCountUI", &PlayerHP::UpdateHPScrollCountUI)
            .add("UpdateEnergyScrollCountUi", &PlayerHP::UpdateEnergyScrollCountUi)
            .add("SetPelvisJointEnergy", &PlayerHP::SetPelvisJointEnergy)
            .add("Defeat", &PlayerHP::Defeat)
            .add("RepaireRobot", &PlayerHP::RepaireRobot)
            .add("RechargeBattary", &PlayerHP::RechargeBattary)
            .add("SetFixedRigidbodyDrag", &PlayerHP::SetFixedRigidbodyDrag)
            .add("LitlePanchSound", &PlayerHP::LitlePanchSound)
            .add("MediumPanchSound", &PlayerHP::MediumPanchSound);
    return &table;
}

}  // namespace gb::game
