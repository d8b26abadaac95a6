/*
 * Runs the player robot's health and battery through a fight: the charge sets the joint springs,
 * hits lower the health, and running out of either shows its panel. onCreated gathers the HUD and
 * fills the battery, and onFirstUpdate copies the shared full health, which must be complete by
 * then. Each physics step drains the charge, updates bar and springs and then checks the warnings;
 * takeHit picks a weight class and sound by speed and lets takeDamage work out the loss.
 * PlayerHealthShared holds what other code may ask without an instance. Some methods are also
 * reached by operation names that differ from their own.
 */
#include "game/combat/PlayerHealth.h"

#include "engine/audio/SoundVariation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/DamageTables.h"
#include "game/combat/PlayerHud.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/StatTables.h"

#include <algorithm>

namespace gb::game {

namespace {

/// Contact speeds that split the hits on the player into light, medium and strong.
constexpr float kMediumHitSpeed = 20;
// A speed of exactly 20 or 33 is a medium hit, as the tests in takeHit leave both limits to the
// middle band.
constexpr float kStrongHitSpeed = 33;
/// Combo count from which the joints get their bonus, and the bonus.
constexpr int kJointBonusCombo = 5;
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
/// Hit sounds are struck harder from the slowest blow that counts up to this speed.
constexpr float kSoftestHitSoundSpeed = 15;
// Apart from the weight bands: these two speeds shape only how hard a sound is struck, not the
// damage.
constexpr float kHardestHitSoundSpeed = 40;
constexpr float kLightHitVolume = 0.8f;
/// A strong blow's late rattle, under the blow itself.
constexpr float kRattleVolume = 0.5f;

void show(GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

/// Once the last enemy is destroyed the fight is won: nothing hurts the robot any more.
bool fightWon(Engine& engine) {
    return engine.values().get<FightTotals>().isWon;
}

}  // namespace

// --- shared state ---

float PlayerHealth::fullHealth() const {
    return engine().values().get<PlayerHealthShared>().fullHealth;
}
float PlayerHealth::energyFactor() const {
    return engine().values().get<PlayerHealthShared>().energyFactor;
}
bool PlayerHealth::isBroken() const {
    return isBroken(engine());
}
bool PlayerHealth::isNoEnergy() const {
    return isNoEnergy(engine());
}
// The static forms serve callers that have an engine but no PlayerHealth at hand; the member forms
// forward to them.
bool PlayerHealth::isBroken(Engine& engine) {
    return engine.values().get<PlayerHealthShared>().isBroken;
}
bool PlayerHealth::isNoEnergy(Engine& engine) {
    return engine.values().get<PlayerHealthShared>().isNoEnergy;
}

// Sets the sum to zero and notes the scene load it belongs to. Called after health has been added,
// it would discard that health.
void PlayerHealth::resetFullHealth(Engine& engine) {
    auto& shared = engine.values().get<PlayerHealthShared>();
    shared.fullHealth = 0;
    shared.fullHealthSceneLoad = engine.loadHistory().size();
}

// --- tables ---

std::optional<float> PlayerHealth::damagePerWeight(const DamageTables& tables, std::string_view tag,
                                                   float fullHP) {
    // The exact tag goes first, then the numbered families, where 0 from familyNumber means no
    // match. The values come from the tables passed in, each at the tag's number less one, so club
    // number 2 reads enemyClubs[1].
    if (tag == tags::kEnemyHand) return tables.bareEnemyHand;
    if (int n = tags::familyNumber(tag, tags::kEnemyHandPrefix, tags::kEnemyHandCount))
        return tables.enemyHands[n - 1];
    if (int n = tags::familyNumber(tag, tags::kEnemyClubPrefix, tags::kEnemyClubCount))
        return tables.enemyClubs[n - 1];
    if (int n = tags::familyNumber(tag, tags::kEnemyBulletPrefix, tags::kEnemyBulletCount))
        return tables.enemyBullets[n - 1];
    if (tag == tags::kShotgunBullet) return tables.shotgunBullet;
    if (tag == tags::kAxeEnemy) return tables.axe;
    // A fixed share of the pool: twenty medium hits empty it whatever its size. At 300 full health
    // each of them takes 15.
    if (tag == tags::kHammerA4) return fullHP / 20;
    return std::nullopt;
}

std::optional<float> PlayerHealth::batteryCapacity(const StatTables& tables, int model, int level) {
    if (const auto capacity = StatTables::cell(tables.batteryCapacity, model, level))
        return static_cast<float>(*capacity);
    return std::nullopt;
}

float PlayerHealth::weightOf(int punchPower) {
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

void PlayerHealth::onCreated() {
    // Searched for only when not set up. The widgets below depend on it, so the HUD has to be
    // found before they are copied.
    if (!fightScreen) fightScreen = findInScene<PlayerHud>(scene());
    if (!comboMeter) comboMeter = findInScene<ComboMeter>(scene());
    if (fightScreen) {
        const PlayerStatusWidgets& w = fightScreen->playerStatus;
        if (!healthBar) healthBar = w.healthBar;
        if (!energyBar) energyBar = w.energyBar;
        if (!lowHealthWarning) lowHealthWarning = w.lowHealthWarning;
        if (!lowEnergyWarning) lowEnergyWarning = w.lowEnergyWarning;
        if (!lowEnergyText) lowEnergyText = w.lowEnergyText;
        if (!warningPanel) warningPanel = w.warningPanel;
        if (!energyBarAnimation) energyBarAnimation = w.energyBarAnimation;
    }
    // Must come before the next line, which fills the battery to the capacity found here.
    calculateBatteryCapacity();
    energy = maxEnergy;
    engine().values().get<PlayerHealthShared>().energyFactor = kEnergyFactorFresh;
}

void PlayerHealth::onFirstUpdate() {
    auto& shared = engine().values().get<PlayerHealthShared>();
    shared.isBroken = false;
    shared.isNoEnergy = false;
    // Taken on the first update so that everything added to the full health during creation is
    // included.
    health = shared.fullHealth;
    updateHealthBar();
}

void PlayerHealth::calculateBatteryCapacity() {
    if (!engine().hasStore()) return;
    const ProgressStore& store = engine().store();
    // With no active battery the first model is read. Model 0 uses key number 1 but table row 0.
    const int model = activeModel(engine(), PartCategory::Battery).value_or(0);
    const int level = store.getInt(keys::numbered(keys::kBatteryEnergyType, model + 1));
    // Without a table entry, or without a store, maxEnergy stays as set up.
    if (auto capacity = batteryCapacity(StatTables::shared(engine()), model, level)) maxEnergy = *capacity;
}

void PlayerHealth::onPhysicsStep() {
    auto& shared = engine().values().get<PlayerHealthShared>();
    // The factor passes through 0 on its way to kEnergyFactorEmpty: at 0 this block runs once more
    // to announce the empty battery, after which the factor lies below -5 and the drain rests
    // until a recharge. A broken robot or a won fight pauses it too.
    if (shared.energyFactor > -5 && !shared.isBroken && !fightWon(engine())) {
        // Clamped at 0: the last step of a battery sets springs of 0, never negative ones.
        energy = std::max(0.0f, energy - energyDrainRate * time().fixedDeltaTime());
        updateEnergyBar();
    }

    // Comes after the energy update, so the springs use a new bonus one step later.
    comboJointBonus = comboMeter && comboMeter->hits >= kJointBonusCombo ? kJointBonus : 0;

    // The bar's fill is preferred over the health itself, so health changed without
    // updateHealthBar goes unnoticed here as long as there is a bar.
    const float hpFill =
        healthBar ? healthBar->fillAmount : (fullHealth() > 0 ? health / fullHealth() : 0.0f);
    // The flag turns a level into an event: the warning starts once on falling below the fraction
    // and ends once on reaching it again. Without the flag the clip would play on every step.
    if (hpFill < kWarningFraction && !isLowHealth) {
        show(lowHealthWarning, true);
        show(warningPanel, true);
        playPanel("WarningPanel");
        if (sound) sound->playOnce(warningClip);
        isLowHealth = true;
    } else if (hpFill >= kWarningFraction && isLowHealth) {
        show(lowHealthWarning, false);
        show(warningPanel, false);
        isLowHealth = false;
    }

    // The same scheme with a separate flag, so low health and low charge are each announced once.
    const float energyFill = energyBar ? energyBar->fillAmount : (maxEnergy > 0 ? energy / maxEnergy : 0.0f);
    if (energyFill < kWarningFraction && !isLowEnergy) {
        show(lowEnergyWarning, true);
        show(lowEnergyText, true);
        show(warningPanel, true);
        playPanel("WarningPanel");
        if (energyBarAnimation) energyBarAnimation->play("ScrollNoEnergy");
        if (sound) sound->playOnce(warningClip);
        isLowEnergy = true;
    } else if (energyFill >= kWarningFraction && isLowEnergy) {
        show(lowEnergyWarning, false);
        show(lowEnergyText, false);
        show(warningPanel, false);
        if (energyBarAnimation) energyBarAnimation->play("ScrollEnergy");
        isLowEnergy = false;
    }
}

// --- bars and springs ---

void PlayerHealth::updateHealthBar() {
    const float full = fullHealth();
    // Guards the division while no full health has been added; the bar is then empty.
    if (healthBar) healthBar->setFillAmount(full > 0 ? health / full : 0.0f);
}

void PlayerHealth::updateEnergyBar() {
    auto& shared = engine().values().get<PlayerHealthShared>();
    // A fresh factor of 100 is above 0 and so leads here, where the true fraction replaces it at
    // once. At 20 of 80 units the factor is 0.25 and a full spring of 50000 becomes 12500.
    if (shared.energyFactor > 0) {
        shared.energyFactor = maxEnergy > 0 ? energy / maxEnergy : 0.0f;
        if (energyBar) energyBar->setFillAmount(shared.energyFactor);
        setPelvisSpring(jointPositionSpringCount * shared.energyFactor);
    } else if (!fightWon(engine())) {
        // Declared empty on the update after the one that first found no charge left.
        if (fightScreen) fightScreen->showNoEnergy();
        playPanel("WarningPanelFinish");
        shared.isNoEnergy = true;
        // Lies below the limit in onPhysicsStep, so the panel is not opened again on the next
        // step.
        shared.energyFactor = kEnergyFactorEmpty;
    }
}

void PlayerHealth::setPelvisSpring(float energyCount) {
    // While springs are held, the charge, the bar and the empty-battery check go on as usual; only
    // the springs written here stay as they are. defeat and rechargeBattery set theirs directly
    // and do not ask this flag.
    if (springsHeld) return;
    const float bonus = static_cast<float>(comboJointBonus);
    for (ConfigurableJoint* joint : joints)
        if (joint) joint->setSpring(std::max(0.0f, bonus + energyCount));
    if (!pelvisJoint) return;
    // Between the two limits the pelvis stays at the holding value although the other joints
    // weaken: a charge spring of 12500 still gives it 20000, plus any bonus. At 20000 and above it
    // is not touched, and below 100 it keeps just the bonus times the small charge factor.
    if (energyCount > kPelvisLimpBelow && energyCount < kPelvisHoldSpring)
        pelvisJoint->setSpring(bonus + kPelvisHoldSpring);
    else if (energyCount < kPelvisLimpBelow)
        pelvisJoint->setSpring(std::max(0.0f, energyFactor() * bonus));
}

// --- hits ---

void PlayerHealth::takeHit(const std::string& tag, float powerPunch) {
    if (fightWon(engine())) return;
    // Once broken or out of energy the robot takes no damage and makes no sound, and its combo is
    // left alone.
    if (!isNoEnergy() && !isBroken()) {
        // One sound per blow, as hard as the blow; only a strong one adds the light one's rattle later.
        if (powerPunch < kMediumHitSpeed) {
            takeDamage(tag, 1);
            playHitSound(lightHitSounds, powerPunch, kLightHitVolume);
        } else if (powerPunch <= kStrongHitSpeed) {
            takeDamage(tag, 2);
            playHitSound(mediumHitSounds, powerPunch, 1.0f);
        } else {
            takeDamage(tag, 3);
            // The delayed operation carries no arguments, so the speed waits in this field.
            // Another strong blow before the rattle plays replaces it.
            rattleSpeed_ = powerPunch;
            // This is the operation name of playLightHitSound, as listed in operations().
            invoke("LitlePanchSound", kLateLightSoundDelay);
            playHitSound(mediumHitSounds, powerPunch, 1.0f);
        }
        updateHealthBar();
    }
    // Outside the block above, so health already at zero leads to defeat even when this hit was
    // not allowed to deal damage.
    if (health <= 0) defeat();
}

void PlayerHealth::takeDamage(const std::string& tag, int punchPower) {
    if (punchPower == 2 || punchPower == 3) {
        // Medium and strong hits break the combo, also when the tag turns out to deal nothing.
        if (comboMeter) {
            comboMeter->reset();
            comboMeter->slideImage(false);
        }
    }
    // Weight times table value gives the loss: a tag worth 8 takes 4 as a light hit, 8 as a medium
    // and 12 as a strong one.
    const float weight = weightOf(punchPower);
    if (auto damage = damagePerWeight(DamageTables::shared(engine()), tag, fullHealth())) {
        // Limits the statistics to the health that was left: with 5 left and a hit worth 12, 5 is
        // recorded and the health goes to -7. At zero or below nothing is counted.
        const float taken = std::min(weight * *damage, std::max(health, 0.0f));
        health -= weight * *damage;
        if (taken > 0) {
            auto& stats = engine().values().get<FightStats>();
            ++stats.hitsTaken;
            stats.damageTaken += taken;
        }
    }
}

void PlayerHealth::defeat() {
    if (fightWon(engine())) return;
    log().info("Defeat");
    for (ConfigurableJoint* joint : joints)
        if (joint) joint->setSpring(0);
    if (fightScreen) fightScreen->showLoss();
    playPanel("WarningPanelFinish");
    // Keeps onPhysicsStep from updating the energy, and with it from giving the joints their
    // springs back.
    engine().values().get<PlayerHealthShared>().isBroken = true;
}

void PlayerHealth::rechargeBattery() {
    auto& shared = engine().values().get<PlayerHealthShared>();
    shared.isNoEnergy = false;
    // Lifts the factor above the drain limit, so the battery starts draining again with the next
    // physics step.
    shared.energyFactor = kEnergyFactorFresh;
    energy = maxEnergy;
    // A full charge spring lies above the band in which setPelvisSpring writes to the pelvis, so
    // its firmness has to be restored here.
    if (pelvisJoint) pelvisJoint->setSpring(kRechargedPelvisSpring);
    if (fightScreen) fightScreen->hideNoEnergy();
    setPelvisDrag(kRecoveryDrag);
    invoke("SetFixedRigidbodyDrag", kRecoverySeconds);
    if (comboMeter) comboMeter->slideImage(true);
}

void PlayerHealth::repairRobot() {
    // The joints are not set here: with the flag cleared, the next energy update writes their
    // springs from the charge that is left.
    engine().values().get<PlayerHealthShared>().isBroken = false;
    health = fullHealth();
    if (fightScreen) fightScreen->hideNoEnergy();
    updateHealthBar();
    setPelvisDrag(kRecoveryDrag);
    invoke("SetFixedRigidbodyDrag", kRecoverySeconds);
    if (comboMeter) comboMeter->slideImage(true);
}

// Scheduled by rechargeBattery and repairRobot under the name "SetFixedRigidbodyDrag" to end the
// short phase of high drag.
void PlayerHealth::restorePelvisDrag() {
    setPelvisDrag(kFixedDrag);
}

void PlayerHealth::setPelvisDrag(float drag) {
    if (pelvisBody) pelvisBody->setDrag(drag);
}

void PlayerHealth::playHitSound(const std::vector<std::string>& clips, float speed, float volumeScale) {
    // The speed sets the strength of the stroke between the softest and hardest hit speeds, while
    // volumeScale sets the level of the kind of sound.
    if (sound)
        sound->playRandomStruck(clips,
                                SoundVariation::strength(speed, kSoftestHitSoundSpeed, kHardestHitSoundSpeed),
                                volumeScale);
}

// Plays at the rattle's lower volume with the last strong blow's speed; takeHit plays a light hit
// directly, at its own speed and volume.
void PlayerHealth::playLightHitSound() {
    playHitSound(lightHitSounds, rattleSpeed_, kRattleVolume);
}

void PlayerHealth::playMediumHitSound() {
    playHitSound(mediumHitSounds, rattleSpeed_, 1.0f);
}

void PlayerHealth::playPanel(const std::string& clip) {
    if (!warningPanel) return;
    if (auto* animation = warningPanel->getComponent<ui::Animator>()) animation->play(clip);
}

// Covers the pointers to other objects and components. One added to the class has to be added here
// as well, or a clone would go on using the source's.
void PlayerHealth::remapReferences(const CloneMap& map) {
    map.remap(healthBar);
    map.remap(energyBar);
    map.remap(pelvisJoint);
    map.remapAll(joints);
    map.remap(sound);
    map.remap(fightScreen);
    map.remap(pelvisBody);
    map.remap(comboMeter);
    map.remap(lowHealthWarning);
    map.remap(lowEnergyWarning);
    map.remap(lowEnergyText);
    map.remap(warningPanel);
    map.remap(energyBarAnimation);
}

const OperationTable* PlayerHealth::operations() const {
    // The strings are what invoke looks up, so they stay fixed when a method is renamed:
    // "LitlePanchSound" runs playLightHitSound, for example.
    static const OperationTable table = OperationTable()
                                            .add("UpdateHPScrollCountUI", &PlayerHealth::updateHealthBar)
                                            .add("UpdateEnergyScrollCountUi", &PlayerHealth::updateEnergyBar)
                                            .add("SetPelvisJointEnergy", &PlayerHealth::setPelvisSpring)
                                            .add("Defeat", &PlayerHealth::defeat)
                                            .add("RepaireRobot", &PlayerHealth::repairRobot)
                                            .add("RechargeBattary", &PlayerHealth::rechargeBattery)
                                            .add("SetFixedRigidbodyDrag", &PlayerHealth::restorePelvisDrag)
                                            .add("LitlePanchSound", &PlayerHealth::playLightHitSound)
                                            .add("MediumPanchSound", &PlayerHealth::playMediumHitSound);
    return &table;
}

}  // namespace gb::game
