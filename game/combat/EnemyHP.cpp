/*
 * Keeps an enemy robot's health from its first update to its wreck. Damage sorts a hit by power
 * into a weight, DamageByTag takes the health, pushScrolls updates the bars, and then DestroyEnemy
 * and BreakableJoint run if their limits are crossed. The front bar jumps to the new value while
 * onFrame eases the trailing one towards _currentHPScrollCount. The first update must come before
 * any hit, because it fixes maxHP and the threshold at which limbs become breakable. After death
 * isDestroyed makes Damage ignore further hits.
 */
#include "game/combat/EnemyHP.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/DeviceServices.h"
#include "engine/ui/Image.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboController.h"
#include "game/combat/SceneLookup.h"
#include "game/combat/SoundSource.h"
#include "game/control/AimPunchAnimation.h"
#include "game/enemies/LvlMaxEnemyCountOptimizator.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/UIController.h"
#include "game/levels/ViktoryController.h"
#include "game/robot/RobotBody.h"

#include <algorithm>

namespace gb::game {

namespace {

// Health taken per unit of weight, indexed by tag number minus one: hand number 3 has 12, so a hit
// of weight 1.5 takes 18 before the combo factor.
constexpr float kPlayerHandDamage[tags::kPlayerHandCount] = {8, 10, 12, 12, 16, 22, 28, 32, 40, 38, 50, 70};
constexpr float kDubinaDamage[tags::kDubinaCount] = {15, 20, 28, 38, 48, 62, 75};
constexpr float kWeaponBulletDamage[tags::kWeaponBulletCount] = {12, 10, 15, 18, 25, 40, 50};
constexpr float kShoulderWeaponBulletDamage[tags::kShoulderWeaponBulletCount] = {20, 40, 80, 160, 280};

/// Break forces of the limbs once a robot is breakable (physics force units).
constexpr float kArmBreakForce = 2000;
constexpr float kFootBreakForce = 1000;
constexpr float kHeadBreakForce = 500;
/// At death every joint gives way on the next physics step.
constexpr float kDeathBreakForce = 1;
constexpr int kDeathSoundPriority = 50;
constexpr float kLateLightSoundDelay = 0.2f;
constexpr float kVibrationDelay = 0.2f;
/// Combo count from which even a light hit sounds heavy.
constexpr int kHeavySoundCombo = 3;

// Lets callers pass an empty slot, such as a spark that was never set or is gone.
void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

// Tries the tag families in turn; a familyNumber of 0 means no match, so n − 1 is never a negative
// index. An empty result differs from zero damage: DamageByTag then takes no health and records no
// hit.
std::optional<float> EnemyHP::damagePerWeight(std::string_view tag, float maxHP) {
    if (int n = tags::familyNumber(tag, tags::kPlayerHandPrefix, tags::kPlayerHandCount))
        return kPlayerHandDamage[n - 1];
    if (int n = tags::familyNumber(tag, tags::kDubinaPrefix, tags::kDubinaCount)) return kDubinaDamage[n - 1];
    if (int n = tags::familyNumber(tag, tags::kWeaponBulletPrefix, tags::kWeaponBulletCount))
        return kWeaponBulletDamage[n - 1];
    if (int n = tags::familyNumber(tag, tags::kShoulderWeaponBulletPrefix, tags::kShoulderWeaponBulletCount))
        return kShoulderWeaponBulletDamage[n - 1];
    // Scales with the robot, so a tough one falls in as many blows as a weak one: a maxHP of 200
    // gives 10 per unit of weight.
    if (tag == tags::kMolotA4) return maxHP / 20;
    return std::nullopt;
}

// Tests the highest limit first, so a power equal to a limit gets the heavier weight. Damage
// spells out the same bands itself, so a change here must be made there too.
float EnemyHP::weightOf(float power) {
    if (power >= kStrongPower) return 1.5f;
    if (power >= kMediumPower) return 1.0f;
    if (power >= kLightPower) return 0.5f;
    return 0.0f;
}

// For a base of 100 the parts are 67 and 83, giving {33, 183}; as the upper end is exclusive, the
// payout is 33 to 182. Dividing as double keeps the fractions that the rounding needs.
std::pair<int, int> EnemyHP::coinRewardRange(int coinsWin) {
    const double c = coinsWin;
    return {coinsWin - roundToInt(c / 1.5), coinsWin + roundToInt(c / 1.2)};
}

void EnemyHP::onFirstUpdate() {
    // The health the spawner wrote becomes the full amount; bar fractions, the hammer's share and
    // the breakable threshold are all measured against it.
    maxHP = hp;
    _currentHPScrollCount = hp > 0 ? 1.0f : 0.0f;
    if (auto* own = gameObject().getComponent<SoundSource>()) _audioS = own;
    // The upper end is exclusive, so the roll is 2 to 5. With 300 health and a coefficient of 4,
    // the limbs become breakable below 75.
    _jointBrakebleCoef *= engine().random().range(2, 6);
    if (!_viktoryController) _viktoryController = findInScene<ViktoryController>(scene());
    if (!_uiController) _uiController = findInScene<UIController>(scene());
    if (!_comboController) _comboController = findInScene<ComboController>(scene());
    if (!_maxEnemyCountOptimizator)
        _maxEnemyCountOptimizator = findInScene<LvlMaxEnemyCountOptimizator>(scene());
    if (!_generalParentObjectForOptimizator) {
        // The topmost ancestor stands for the whole robot, and is what DestroyEnemy hands to the
        // wreck limiter.
        GameObject* root = &gameObject();
        while (root->parent()) root = root->parent();
        _generalParentObjectForOptimizator = root;
    }
    if (!_wreckCentre)
        if (auto* body = gameObject().getComponent<RobotBody>(); body && body->pelvis())
            _wreckCentre = &body->pelvis()->gameObject();
}

void EnemyHP::onFrame() {
    // Both bars go with the bar's object at death; then there is nothing left to ease.
    ui::Image* later = _laterScrollHP.get();
    if (!later) return;
    const ui::Image* front = _scrollHP.get();
    const float shown = front ? front->fillAmount : _currentHPScrollCount;
    if (later->fillAmount == shown) return;
    // Closes a share of the remaining gap per frame: at 0.02 s the step is 0.04, or 4 % of it. The
    // clamp keeps a frame longer than half a second from overshooting the target.
    const float step = std::clamp(2 * time().deltaTime(), 0.0f, 1.0f);
    later->setFillAmount(later->fillAmount + (_currentHPScrollCount - later->fillAmount) * step);
}

// A power below kLightPower matches no branch, so it takes no health and adds no combo hit, yet
// the plasma sound and the checks at the end still run.
void EnemyHP::Damage(float punchPower, const std::string& tag) {
    if (isDestroyed) return;
    if (punchPower >= kLightPower && punchPower < kMediumPower) {
        DamageByTag(tag, 0.5f);
        LitlePanchSound();
        // Read after DamageByTag, which has already passed this hit to the combo controller.
        if (_comboController && _comboController->comboNum >= kHeavySoundCombo) MediumPanchSound();
    } else if (punchPower >= kMediumPower && punchPower < kStrongPower) {
        DamageByTag(tag, 1.0f);
        invoke("LitlePanchSound", kLateLightSoundDelay);
        MediumPanchSound();
    } else if (punchPower >= kStrongPower) {
        DamageByTag(tag, 1.5f);
        invoke("LitlePanchSound", kLateLightSoundDelay);
        MediumPanchSound();
        SetVibration();
        AimPunchAnimation::SetAimPunchAnimation(engine());
        if (_punchEffectCanvas) _punchEffectCanvas->callOperation("AktivatePunchImage");
    }
    if (tag == tags::kPlazmaBullet && _audioS) _audioS->playOnce(_plazmaHit);
    // Must come before DestroyEnemy, which removes the bar's object.
    pushScrolls();
    if (hp <= 0) DestroyEnemy();
    // After the death sequence on purpose: a robot killed from above the threshold still gets the limb
    // break forces and its sparks in the same call.
    if (!isJointBreakable && maxHP > 0 && hp < maxHP / static_cast<float>(_jointBrakebleCoef))
        BreakableJoint();
}

void EnemyHP::pushScrolls() {
    // A maxHP of zero gives an empty bar instead of a division by zero.
    const float fraction = maxHP > 0 ? hp / maxHP : 0.0f;
    if (ui::Image* front = _scrollHP.get()) front->setFillAmount(fraction);
    _currentHPScrollCount = fraction;
}

// The combo hit is added before the level is read, and also for a tag that deals no damage.
void EnemyHP::DamageByTag(const std::string& tag, float punhcPower) {
    if (_comboController) _comboController->AddCombo();
    const float weight = punhcPower * ComboController::damageFactor(ComboController::levelOf(engine()));
    if (auto damage = damagePerWeight(tag, maxHP)) {
        // The statistics count only health that was there to lose, while hp may drop below zero:
        // with 10 left, a hit worth 24 records 10 and leaves −14.
        const float taken = std::min(weight * *damage, std::max(hp, 0.0f));
        hp -= weight * *damage;
        if (taken > 0) {
            auto& stats = engine().values().get<FightStats>();
            ++stats.hitsDealt;
            stats.damageDealt += taken;
        }
    } else
        log().info("Hz");
}

// Gives the limbs finite strengths while the robot still fights: a breakForceScale of 1.5 makes
// 3000 for arms, 1500 for feet and 750 for the head. The flag set at the end keeps Damage from
// doing this again.
void EnemyHP::BreakableJoint() {
    if (_raJ) _raJ->setBreakForce(kArmBreakForce * breakForceScale);
    if (_rfJ) _rfJ->setBreakForce(kFootBreakForce * breakForceScale);
    if (_laJ) _laJ->setBreakForce(kArmBreakForce * breakForceScale);
    if (_lfJ) _lfJ->setBreakForce(kFootBreakForce * breakForceScale);
    if (_hadJ) _hadJ->setBreakForce(kHeadBreakForce * breakForceScale);
    for (const Ref<GameObject>& spark : _sparkVfxs) setActive(spark.get(), true);
    isJointBreakable = true;
}

void EnemyHP::DestroyEnemy() {
    if (_viktoryController) _viktoryController->KillPlus();
    if (_audioS) {
        _audioS->setVolume(1);
        _audioS->setPriority(kDeathSoundPriority);
    }
    AddCoins();
    // Done before the bar's object is destroyed below, since the loop depends on the bar's image
    // still being there.
    if (_scrollHP)
        for (ConfigurableJoint* joint : _joints)
            if (joint) joint->setBreakForce(kDeathBreakForce);
    if (GameObject* bar = _scrollHPObject.get()) scene().destroy(*bar);
    // From here Damage returns at once, and the robot's pieces read this flag to release their
    // bodies.
    isDestroyed = true;
    if (_audioS) _audioS->playRandom(_hlamSounds);
    invoke("SetVibration", kVibrationDelay);
    if (_punchEffectCanvas) _punchEffectCanvas->callOperation("AktivatePunchImage");
    if (GameObject* blast = _explosionEffect.get()) {
        // Moves the blast to where the pelvis is now, as the robot may have travelled; without a
        // centre it appears where it already stands.
        if (const GameObject* centre = _wreckCentre.get())
            blast->transform().setPosition(centre->transform().position());
        blast->setActive(true);
    }
    for (const Ref<GameObject>& spark : _sparkVfxs) setActive(spark.get(), false);
    if (GameObject* root = _generalParentObjectForOptimizator.get(); root && _maxEnemyCountOptimizator)
        _maxEnemyCountOptimizator->AddNewRobotDataForDelete(*root);
}

// The roll overwrites _coinsWin, so the field holds the base reward before this call and the
// amount paid after it.
void EnemyHP::AddCoins() {
    const auto [low, high] = coinRewardRange(_coinsWin);
    _coinsWin = engine().random().range(low, high);
    if (_uiController) _uiController->AddCoins(_coinsWin);
    if (_comboController) _comboController->SlideImage(true);
}

// Also called by name after a delay for medium and strong hits, so it has to work without
// arguments.
void EnemyHP::LitlePanchSound() {
    if (_audioS) _audioS->playRandom(_litlePunchsSounds, 0.7f);
}

void EnemyHP::MediumPanchSound() {
    if (_audioS) _audioS->playRandom(_mediumPunchClip, 1.0f);
}

void EnemyHP::SetVibration() {
    if (engine().hasDevice()) engine().device().vibrate();
}

// Passes the pointers to other objects through the clone map, so that a copied robot works with
// its own bars, joints and effects; a new pointer field belongs here too.
void EnemyHP::remapReferences(const CloneMap& map) {
    map.remap(_scrollHP);
    map.remap(_laterScrollHP);
    map.remap(_scrollHPObject);
    map.remapAll(_joints);
    map.remap(_viktoryController);
    map.remap(_uiController);
    map.remap(_maxEnemyCountOptimizator);
    map.remap(_generalParentObjectForOptimizator);
    map.remap(_audioS);
    map.remap(_raJ);
    map.remap(_rfJ);
    map.remap(_laJ);
    map.remap(_lfJ);
    map.remap(_hadJ);
    map.remapAll(_sparkVfxs);
    map.remap(_punchEffectCanvas);
    map.remap(_explosionEffect);
    map.remap(_wreckCentre);
    map.remap(_comboController);
}

// These strings are what invoke looks up, so LitlePanchSound and SetVibration must match the names
// used in Damage and DestroyEnemy.
const OperationTable* EnemyHP::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("BreakableJoint", &EnemyHP::BreakableJoint)
                                            .add("DestroyEnemy", &EnemyHP::DestroyEnemy)
                                            .add("AddCoins", &EnemyHP::AddCoins)
                                            .add("LitlePanchSound", &EnemyHP::LitlePanchSound)
                                            .add("MediumPanchSound", &EnemyHP::MediumPanchSound)
                                            .add("SetVibration", &EnemyHP::SetVibration);
    return &table;
}

}  // namespace gb::game
