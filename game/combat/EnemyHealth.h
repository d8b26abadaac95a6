#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gb {
class ConfigurableJoint;
}
namespace gb::ui {
class Image;
}

namespace gb::game {

class ComboMeter;
struct DamageTables;
class SoundSource;

/// An enemy robot's health: turns a hit's power into a weight, takes weight × the striking tag's damage ×
/// the combo factor, makes the joints breakable below a per-robot threshold, and at zero runs the death
/// sequence (kill count, coin reward, falling apart, explosion, wreck limit). The kill, the coins and the
/// wreck are announced through FightEvents; whoever keeps them listens there.
class EnemyHealth : public ComponentOf<EnemyHealth> {
public:
    /// Hit powers from which a hit weighs 0.5, 1 and 1.5; below the first it deals nothing.
    static constexpr float kLightPower = 30;
    static constexpr float kMediumPower = 40;
    static constexpr float kStrongPower = 50;

    /// Health, written by the spawner before the robot is made.
    float hp = 30;
    float maxHp = 30;
    // What lies outside the robot, and its health bar, which goes at death while the robot stays, are
    // held by Ref: each resolves to null once its object is removed.
    Ref<ui::Image> healthBar;
    Ref<ui::Image> trailingHealthBar;
    float trailingFill = 1;
    Ref<GameObject> healthBarObject;
    /// The joints sit on the robot's own pieces, which go only with the whole robot and this component.
    std::vector<ConfigurableJoint*> joints;
    /// The robot's root, handed to the wreck limiter, which may remove it.
    Ref<GameObject> robotRoot;
    /// Base coin reward, written by the spawner; replaced by the rolled reward at death.
    int coinReward = 0;
    Ref<SoundSource> sound;
    std::vector<std::string> explosionSounds{"explosion"};
    std::vector<std::string> lightHitSounds{"hit_light"};
    std::vector<std::string> mediumHitSounds{"hit_heavy"};
    std::string plasmaHitSound = "plasma";
    ConfigurableJoint* rightArmJoint = nullptr;
    ConfigurableJoint* rightFootJoint = nullptr;
    ConfigurableJoint* leftArmJoint = nullptr;
    ConfigurableJoint* leftFootJoint = nullptr;
    ConfigurableJoint* headJoint = nullptr;
    std::vector<Ref<GameObject>> sparkEffects;
    /// The on-screen punch image; its "AktivatePunchImage" operation is called by name.
    Ref<Component> punchFlash;
    Ref<GameObject> explosionEffect;
    /// Where the death blast goes off: the wreck's pelvis as it lies at death (the root stays where the
    /// robot was spawned). At start, the pelvis of the robot body on this object when none was set up.
    Ref<GameObject> wreckCentre;
    Ref<ComboMeter> comboMeter;
    bool isDestroyed = false;
    bool isJointBreakable = false;
    /// Multiplies the break forces: they are given for a light robot, and a heavier build needs more to
    /// keep its limbs on under its own weight (scene data of the robot build).
    float breakForceScale = 1.0f;
    /// Divisor of the breakable threshold; multiplied at start by a random 2 … 5.
    int breakableDivisor = 1;

    /// Takes its full health and sound source, rolls the breakable threshold, and finds the fight's combo
    /// meter when none was set up.
    void onFirstUpdate() override;
    /// Eases the trailing health bar.
    void onFrame() override;

    /// The only entry for damage: a hit of `punchPower` (contact speed × the part's factor) by `tag`.
    void takeHit(float punchPower, const std::string& tag);
    /// Counts a combo hit and takes weight × combo factor × the tag's damage.
    void takeTagDamage(const std::string& tag, float punchPower);
    void makeJointsBreakable();
    void destroyEnemy();
    void awardCoins();
    /// The light and the heavy hit sound, as hard as the last strong blow (by name: a strong blow's late
    /// rattle).
    void playLightHitSound();
    void playMediumHitSound();
    void vibrate();

    /// Health taken per unit of weight by a player's striking tag, as `tables` give it; "MolotA4" takes a
    /// twentieth of `maxHp`; nothing for any other tag.
    static std::optional<float> damagePerWeight(const DamageTables& tables, std::string_view tag,
                                                float maxHp);
    /// The weight of a hit of `power`: 0 below 30, 0.5 below 40, 1 below 50, else 1.5.
    static float weightOf(float power);
    /// The coin reward range [low, high) for a base reward `coinReward`: low = c − round(c / 1.5),
    /// high = c + round(c / 1.2), rounding halves to even.
    static std::pair<int, int> coinRewardRange(int coinReward);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void pushHealthBars();
    /// The blow's sound: `clips` struck as hard as a hit of `punchPower`.
    void playHitSound(const std::vector<std::string>& clips, float punchPower, float volumeScale);

    /// How hard the last strong blow was, for its late rattle.
    float rattlePower_ = kStrongPower;
};

}  // namespace gb::game
