#pragma once

#include "engine/core/Component.h"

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

class ComboController;
class LvlMaxEnemyCountOptimizator;
class SoundSource;
class UIController;
class ViktoryController;

/// An enemy robot's health: turns a hit's power into a weight, takes weight × the striking tag's damage ×
/// the combo factor, makes the joints breakable below a per-robot threshold, and at zero runs the death
/// sequence (kill count, coin reward, falling apart, explosion, wreck limit).
class EnemyHP : public ComponentOf<EnemyHP> {
public:
    /// Hit powers from which a hit weighs 0.5, 1 and 1.5; below the first it deals nothing.
    static constexpr float kLightPower = 30;
    static constexpr float kMediumPower = 40;
    static constexpr float kStrongPower = 50;

    /// Health, written by the spawner before the robot is made.
    float hp = 30;
    float maxHP = 30;
    ui::Image* _scrollHP = nullptr;
    ui::Image* _laterScrollHP = nullptr;
    float _currentHPScrollCount = 1;
    GameObject* _scrollHPObject = nullptr;
    std::vector<ConfigurableJoint*> _joints;
    ViktoryController* _viktoryController = nullptr;
    UIController* _uiController = nullptr;
    LvlMaxEnemyCountOptimizator* _maxEnemyCountOptimizator = nullptr;
    GameObject* _generalParentObjectForOptimizator = nullptr;
    /// Base coin reward, written by the spawner; replaced by the rolled reward at death.
    int _coinsWin = 0;
    SoundSource* _audioS = nullptr;
    std::vector<std::string> _hlamSounds{"explosion"};
    std::vector<std::string> _litlePunchsSounds{"hit_light"};
    std::vector<std::string> _mediumPunchClip{"hit_heavy"};
    std::string _plazmaHit = "plasma";
    ConfigurableJoint* _raJ = nullptr;
    ConfigurableJoint* _rfJ = nullptr;
    ConfigurableJoint* _laJ = nullptr;
    ConfigurableJoint* _lfJ = nullptr;
    ConfigurableJoint* _hadJ = nullptr;
    std::vector<GameObject*> _sparkVfxs;
    /// The on-screen punch image; its "AktivatePunchImage" operation is called by name.
    Component* _punchEffectCanvas = nullptr;
    GameObject* _explosionEffect = nullptr;
    ComboController* _comboController = nullptr;
    bool isDestroyed = false;
    bool isJointBreakable = false;
    /// Multiplies the break forces: they are given for a light robot, and a heavier build needs more to
    /// keep its limbs on under its own weight (scene data of the robot build).
    float breakForceScale = 1.0f;
    /// Divisor of the breakable threshold; multiplied at start by a random 2 … 5.
    int _jointBrakebleCoef = 1;

    /// Takes its full health and sound source, rolls the breakable threshold, and finds the fight's HUD,
    /// outcome, combo meter and wreck limiter when none were set up.
    void start() override;
    /// Eases the trailing health bar.
    void update() override;

    /// The only entry for damage: a hit of `punchPower` (contact speed × the part's factor) by `tag`.
    void Damage(float punchPower, const std::string& tag);
    /// Counts a combo hit and takes weight × combo factor × the tag's damage.
    void DamageByTag(const std::string& tag, float punhcPower);
    void BreakableJoint();
    void DestroyEnemy();
    void AddCoins();
    void LitlePanchSound();
    void MediumPanchSound();
    void SetVibration();

    /// Health taken per unit of weight by a player's striking tag; "MolotA4" takes a twentieth of
    /// `maxHP`; nothing for any other tag.
    static std::optional<float> damagePerWeight(std::string_view tag, float maxHP);
    /// The weight of a hit of `power`: 0 below 30, 0.5 below 40, 1 below 50, else 1.5.
    static float weightOf(float power);
    /// The coin reward range [low, high) for a base reward `coinsWin`: low = c − round(c / 1.5),
    /// high = c + round(c / 1.2), rounding halves to even.
    static std::pair<int, int> coinRewardRange(int coinsWin);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void pushScrolls();
};

}  // namespace gb::game
