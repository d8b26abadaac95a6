/*
 * Keeps an enemy robot's health, with damage figures taken from the shared DamageTables and the
 * fight told of its death through FightEvents. takeHit sorts a blow by power, lets takeTagDamage
 * lower the health, plays a sound as hard as the blow and refreshes the bars; then it checks for
 * death and for breakable limbs. The first update has to precede any hit, as it fixes maxHp and
 * the breakable divisor. Delayed sounds and vibration run by operation name, with rattlePower_
 * carrying the blow's power across the wait.
 */
#include "game/combat/EnemyHealth.h"

#include "engine/audio/SoundVariation.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/DeviceServices.h"
#include "engine/ui/Image.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/DamageTables.h"
#include "game/combat/SoundSource.h"
#include "game/control/HeavyPunchFlash.h"
#include "game/flow/FightEvents.h"
#include "game/flow/ProgramWideValues.h"
#include "game/robot/RobotBody.h"

#include <algorithm>

namespace gb::game {

namespace {

/// Break forces of the limbs once a robot is breakable (physics force units).
constexpr float kArmBreakForce = 2000;
// Feet and head let go more easily than arms: the head needs a quarter of an arm's force.
// breakForceScale multiplies all three.
constexpr float kFootBreakForce = 1000;
constexpr float kHeadBreakForce = 500;
/// At death every joint gives way on the next physics step.
constexpr float kDeathBreakForce = 1;
constexpr int kDeathSoundPriority = 50;
// Seconds between a strong blow and its rattle, so that the two are heard apart.
constexpr float kLateLightSoundDelay = 0.2f;
constexpr float kVibrationDelay = 0.2f;
/// Combo count from which even a light hit sounds heavy.
constexpr int kHeavySoundCombo = 3;
/// Hit sounds are struck harder from the lightest blow that counts up to this power.
constexpr float kHardestSoundPower = 60;
constexpr float kLightHitVolume = 0.8f;
/// A strong blow's late rattle, under the blow itself.
constexpr float kRattleVolume = 0.5f;

void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

// The tables come in as an argument, so the lookup itself needs no engine. familyNumber counts
// from 1 and gives 0 for no match, hence the n − 1 index. An empty result means the tag is
// unknown, which is not the same as a table entry of 0.
std::optional<float> EnemyHealth::damagePerWeight(const DamageTables& tables, std::string_view tag,
                                                  float maxHp) {
    if (int n = tags::familyNumber(tag, tags::kPlayerHandPrefix, tags::kPlayerHandCount))
        return tables.playerHands[n - 1];
    if (int n = tags::familyNumber(tag, tags::kClubPrefix, tags::kClubCount)) return tables.clubs[n - 1];
    if (int n = tags::familyNumber(tag, tags::kWeaponBulletPrefix, tags::kWeaponBulletCount))
        return tables.weaponBullets[n - 1];
    if (int n = tags::familyNumber(tag, tags::kShoulderWeaponBulletPrefix, tags::kShoulderWeaponBulletCount))
        return tables.shoulderWeaponBullets[n - 1];
    // Has no table entry because it is a share of the robot's own health: a maxHp of 300 gives 15
    // per unit of weight.
    if (tag == tags::kHammerA4) return maxHp / 20;
    return std::nullopt;
}

// Holds the same limits as the branches in takeHit, which do not call it; the two must stay in
// step.
float EnemyHealth::weightOf(float power) {
    if (power >= kStrongPower) return 1.5f;
    if (power >= kMediumPower) return 1.0f;
    if (power >= kLightPower) return 0.5f;
    return 0.0f;
}

// A base of 60 gives 40 and 50 for the two parts, so the range is {20, 110}. The upside is the
// larger part, so the middle of the range lies above the base.
std::pair<int, int> EnemyHealth::coinRewardRange(int coinReward) {
    const double c = coinReward;
    return {coinReward - roundToInt(c / 1.5), coinReward + roundToInt(c / 1.2)};
}

void EnemyHealth::onFirstUpdate() {
    // Taken before any damage, so that later fractions are measured against the health the robot
    // was made with.
    maxHp = hp;
    trailingFill = hp > 0 ? 1.0f : 0.0f;
    // A sound source on the robot's own object replaces one set beforehand; without one, the
    // earlier setting stays.
    if (auto* own = gameObject().getComponent<SoundSource>()) sound = own;
    // Rolls 2 to 5, as the upper end is exclusive, so that robots of equal health weaken at
    // different points. A final divisor of 4 on 200 health means below 50.
    breakableDivisor *= engine().random().range(2, 6);
    if (!comboMeter) comboMeter = findInScene<ComboMeter>(scene());
    if (!robotRoot) {
        // Climbs to the topmost ancestor, because the wreck announced at death is the whole robot
        // and not just the object with this component.
        GameObject* root = &gameObject();
        while (root->parent()) root = root->parent();
        robotRoot = root;
    }
    // Needs both a RobotBody and a pelvis; if either is absent the centre stays empty and the
    // explosion is not moved.
    if (!wreckCentre)
        if (auto* body = gameObject().getComponent<RobotBody>(); body && body->pelvis())
            wreckCentre = &body->pelvis()->gameObject();
}

void EnemyHealth::onFrame() {
    // Both bars go with the bar's object at death; then there is nothing left to ease.
    ui::Image* later = trailingHealthBar.get();
    if (!later) return;
    const ui::Image* front = healthBar.get();
    const float shown = front ? front->fillAmount : trailingFill;
    // Compares with the front bar, so no fill is written once the trailing bar has caught up.
    if (later->fillAmount == shown) return;
    // The gap shrinks in proportion to itself, quickly at first and then slowly. Capping the step
    // at 1 makes a very long frame land on the target and not beyond it.
    const float step = std::clamp(2 * time().deltaTime(), 0.0f, 1.0f);
    later->setFillAmount(later->fillAmount + (trailingFill - later->fillAmount) * step);
}

void EnemyHealth::takeHit(float punchPower, const std::string& tag) {
    if (isDestroyed) return;
    // One sound per blow, as hard as the blow: the heavy one from a medium blow on (and for a light one
    // deep in a combo); only a strong blow adds the light one's rattle a moment later.
    if (punchPower >= kLightPower && punchPower < kMediumPower) {
        takeTagDamage(tag, 0.5f);
        // Chosen after takeTagDamage has passed this blow to the combo meter, so the count read
        // here is the updated one.
        const bool heavy = comboMeter && comboMeter->hits >= kHeavySoundCombo;
        playHitSound(heavy ? mediumHitSounds : lightHitSounds, punchPower, heavy ? 1.0f : kLightHitVolume);
    } else if (punchPower >= kMediumPower && punchPower < kStrongPower) {
        takeTagDamage(tag, 1.0f);
        playHitSound(mediumHitSounds, punchPower, 1.0f);
    } else if (punchPower >= kStrongPower) {
        takeTagDamage(tag, 1.5f);
        // The delayed call takes no arguments, so the power waits in this field; a further strong
        // blow within the delay replaces it.
        rattlePower_ = punchPower;
        invoke("LitlePanchSound", kLateLightSoundDelay);
        playHitSound(mediumHitSounds, punchPower, 1.0f);
        vibrate();
        HeavyPunchFlash::play(engine());
        if (punchFlash) punchFlash->callOperation("AktivatePunchImage");
    }
    if (tag == tags::kPlasmaBullet && sound) sound->playOnce(plasmaHitSound);
    // Precedes destroyEnemy, which takes the bars away with their object.
    pushHealthBars();
    if (hp <= 0) destroyEnemy();
    // After the death sequence on purpose: a robot killed from above the threshold still gets the limb
    // break forces and its sparks in the same call.
    if (!isJointBreakable && maxHp > 0 && hp < maxHp / static_cast<float>(breakableDivisor))
        makeJointsBreakable();
}

// The front bar gets the new fraction at once, while trailingFill is only the goal that onFrame
// moves the second bar towards.
void EnemyHealth::pushHealthBars() {
    const float fraction = maxHp > 0 ? hp / maxHp : 0.0f;
    if (ui::Image* front = healthBar.get()) front->setFillAmount(fraction);
    trailingFill = fraction;
}

void EnemyHealth::takeTagDamage(const std::string& tag, float punchPower) {
    if (comboMeter) comboMeter->addHit();
    // The level is read after addHit. A strong blow's 1.5 with a combo factor of 2 would make a
    // weight of 3, and a table entry of 10 would then take 30.
    const float weight = punchPower * ComboMeter::damageFactor(ComboMeter::levelOf(engine()));
    if (auto damage = damagePerWeight(DamageTables::shared(engine()), tag, maxHp)) {
        // Limits the recorded damage to the health that was left, so overkill does not swell the
        // statistics: with 5 left, a hit worth 30 counts as 5. hp itself takes the full amount and
        // may end below zero.
        const float taken = std::min(weight * *damage, std::max(hp, 0.0f));
        hp -= weight * *damage;
        // A hit that removed nothing, such as one with a table entry of 0, is not counted as
        // dealt.
        if (taken > 0) {
            auto& stats = engine().values().get<FightStats>();
            ++stats.hitsDealt;
            stats.damageDealt += taken;
        }
    } else
        log().info("Hz");
}

// Joints that were not set are skipped, so a robot built without some limbs is fine.
// isJointBreakable makes this a single step in takeHit, even though the health stays below the
// threshold afterwards.
void EnemyHealth::makeJointsBreakable() {
    if (rightArmJoint) rightArmJoint->setBreakForce(kArmBreakForce * breakForceScale);
    if (rightFootJoint) rightFootJoint->setBreakForce(kFootBreakForce * breakForceScale);
    if (leftArmJoint) leftArmJoint->setBreakForce(kArmBreakForce * breakForceScale);
    if (leftFootJoint) leftFootJoint->setBreakForce(kFootBreakForce * breakForceScale);
    if (headJoint) headJoint->setBreakForce(kHeadBreakForce * breakForceScale);
    for (const Ref<GameObject>& spark : sparkEffects) setActive(spark.get(), true);
    isJointBreakable = true;
}

void EnemyHealth::destroyEnemy() {
    // Announced first, before the coins are rolled and before isDestroyed is set.
    engine().values().get<FightEvents>().enemyDestroyed.announce(scene());
    if (sound) {
        sound->setVolume(1);
        sound->setPriority(kDeathSoundPriority);
    }
    awardCoins();
    // Uses the bar's image as its condition, so it has to run before the bar's object is
    // destroyed.
    if (healthBar)
        for (ConfigurableJoint* joint : joints)
            if (joint) joint->setBreakForce(kDeathBreakForce);
    if (GameObject* bar = healthBarObject.get()) scene().destroy(*bar);
    // Closes takeHit to further blows, so one robot pays its reward and announces its death once
    // by that path.
    isDestroyed = true;
    if (sound) sound->playRandom(explosionSounds);
    invoke("SetVibration", kVibrationDelay);
    if (punchFlash) punchFlash->callOperation("AktivatePunchImage");
    if (GameObject* blast = explosionEffect.get()) {
        if (const GameObject* centre = wreckCentre.get())
            blast->transform().setPosition(centre->transform().position());
        blast->setActive(true);
    }
    for (const Ref<GameObject>& spark : sparkEffects) setActive(spark.get(), false);
    // Comes last, when the blast is placed and the sparks are off, so listeners receive the wreck
    // in its final state.
    if (GameObject* root = robotRoot.get())
        engine().values().get<FightEvents>().wreckLeft.announce(scene(), *root);
}

void EnemyHealth::awardCoins() {
    const auto [low, high] = coinRewardRange(coinReward);
    // Replaces the base reward with the rolled one, and the same number is then announced.
    coinReward = engine().random().range(low, high);
    engine().values().get<FightEvents>().coinsEarned.announce(scene(), coinReward);
    if (comboMeter) comboMeter->slideImage(true);
}

// Strength grows with the blow up to kHardestSoundPower, while volumeScale sets how loud this use
// of the clips is, so a rattle can be struck hard and still stay under the main sound.
void EnemyHealth::playHitSound(const std::vector<std::string>& clips, float punchPower, float volumeScale) {
    if (SoundSource* own = sound.get())
        own->playRandomStruck(clips, SoundVariation::strength(punchPower, kLightPower, kHardestSoundPower),
                              volumeScale);
}

// Relies on takeHit having stored the strong blow's power in rattlePower_ before the delay began.
void EnemyHealth::playLightHitSound() {
    playHitSound(lightHitSounds, rattlePower_, kRattleVolume);
}

void EnemyHealth::playMediumHitSound() {
    playHitSound(mediumHitSounds, rattlePower_, 1.0f);
}

// Does nothing where the engine runs without a device.
void EnemyHealth::vibrate() {
    if (engine().hasDevice()) engine().device().vibrate();
}

// Directs a copied robot's references to its own parts; a pointer field added to the class needs a
// line here as well.
void EnemyHealth::remapReferences(const CloneMap& map) {
    map.remap(healthBar);
    map.remap(trailingHealthBar);
    map.remap(healthBarObject);
    map.remapAll(joints);
    map.remap(robotRoot);
    map.remap(sound);
    map.remap(rightArmJoint);
    map.remap(rightFootJoint);
    map.remap(leftArmJoint);
    map.remap(leftFootJoint);
    map.remap(headJoint);
    map.remapAll(sparkEffects);
    map.remap(punchFlash);
    map.remap(explosionEffect);
    map.remap(wreckCentre);
    map.remap(comboMeter);
}

// The names differ from the methods they run: takeHit's delayed LitlePanchSound ends in
// playLightHitSound. Callers use the strings, so renaming a method is harmless but renaming an
// entry is not.
const OperationTable* EnemyHealth::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("BreakableJoint", &EnemyHealth::makeJointsBreakable)
                                            .add("DestroyEnemy", &EnemyHealth::destroyEnemy)
                                            .add("AddCoins", &EnemyHealth::awardCoins)
                                            .add("LitlePanchSound", &EnemyHealth::playLightHitSound)
                                            .add("MediumPanchSound", &EnemyHealth::playMediumHitSound)
                                            .add("SetVibration", &EnemyHealth::vibrate);
    return &table;
}

}  // namespace gb::game
