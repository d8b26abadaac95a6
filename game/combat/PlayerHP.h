#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb {
class ConfigurableJoint;
class Engine;
class Body;
}  // namespace gb
namespace gb::ui {
class Animator;
class Image;
}  // namespace gb::ui

namespace gb::game {

class ComboController;
class SoundSource;
struct StatTables;
class UIController;

/// The player robot's health pool and battery. The battery drains every physics step and its charge sets
/// the stiffness of the robot's joints; hits are weighed by speed and by the striking tag. At zero health
/// the robot goes limp (broken), at zero charge it collapses (out of energy); both open a defeat panel.
/// The shared state (full health, charge factor, the two flags) lives in PlayerHPShared.
class PlayerHP : public ComponentOf<PlayerHP> {
public:
    /// `energyCoef` between an arena start or a recharge and the battery's next update.
    static constexpr float kEnergyCoefFresh = 100.0f;
    /// `energyCoef` once the battery ran out; it stops the drain.
    static constexpr float kEnergyCoefEmpty = -7.0f;
    /// Health and charge fractions below which the warnings show.
    static constexpr float kWarningFraction = 0.4f;

    float _playerCurrentHP = 0;
    /// Battery capacity; the battery table replaces it for a known model and level.
    float playerMaxEnergy = 80;
    float _playerCurrentEnergy = 0;
    /// Drain in charge units per second of physics time.
    float _energyPowerSpeed = 10;
    ui::Image* _hpScroll = nullptr;
    ui::Image* _energyScroll = nullptr;
    ConfigurableJoint* _pelvisJoint = nullptr;
    std::vector<ConfigurableJoint*> _joints;
    /// Joint spring at full charge.
    float jointPositionSpringCount = 50000;
    SoundSource* _audioS = nullptr;
    std::vector<std::string> _hlamSounds{"explosion"};
    std::vector<std::string> _litlePunchsSounds{"hit_light"};
    std::vector<std::string> _mediumPunchClip{"hit_heavy"};
    /// Played when a low-health or low-charge warning shows.
    std::string _warningClip = "warning";
    UIController* _uiController = nullptr;
    Body* _pelvisRB = nullptr;
    ComboController* _comboController = nullptr;
    int comboJointBonus = 0;
    GameObject* _warningHpIMG = nullptr;
    GameObject* _warningEnergyIMG = nullptr;
    GameObject* _warningEnergyTXT = nullptr;
    GameObject* _warningPanel = nullptr;
    ui::Animator* _energyScrollAnimation = nullptr;
    bool _isLowHP = false;
    bool _isLowEnergy = false;

    /// Reads the battery, fills it, and takes the HUD's widgets, meter and HUD when none were set up.
    void onCreated() override;
    /// Clears the defeat flags and fills the health.
    void onFirstUpdate() override;
    /// Drains the battery, sets the combo bonus and shows or hides the warnings.
    void onPhysicsStep() override;

    /// A hit by an object tagged `tag` at `powerPunch` (contact speed): weight by speed band, then damage.
    void Damage(const std::string& tag, float powerPunch);
    /// Takes the health of a hit of weight class `punchPower` (1 light, 2 medium, 3 strong) by `tag`.
    void GetDamage(const std::string& tag, int punchPower);
    void UpdateHPScrollCountUI();
    void UpdateEnergyScrollCountUi();
    /// Sets the joint springs for a charge spring `energyCount` (full charge: jointPositionSpringCount).
    void SetPelvisJointEnergy(float energyCount);
    void Defeat();
    void RepaireRobot();
    void RechargeBattary();
    void SetFixedRigidbodyDrag();
    void LitlePanchSound();
    void MediumPanchSound();
    void CalculateBattarieLoadData();

    // --- shared state (PlayerHPShared) ---
    float playerFullHP() const;
    float energyCoef() const;
    bool isBroken() const;
    bool isNoEnergy() const;
    static bool isBroken(Engine& engine);
    static bool isNoEnergy(Engine& engine);
    /// Starts the sum of full health afresh; the assembly calls it before any part model adds its health
    /// (the parts also do it themselves for the first part of a new scene).
    static void ResetFullHP(Engine& engine);

    /// Health taken per unit of weight by a striking tag; nothing for a tag the table does not know.
    /// "MolotA4" takes a twentieth of `fullHP`.
    static std::optional<float> damagePerWeight(std::string_view tag, float fullHP);
    /// Battery capacity of a model 0 … 4 at charge level 0 … 5; nothing outside the table.
    static std::optional<float> batteryCapacity(const StatTables& tables, int model, int level);
    /// Hit weight of a weight class: 0.5, 1, 1.5, and 0 for any other number.
    static float weightOf(int punchPower);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void playPanel(const std::string& clip);
    void setPelvisDrag(float drag);
};

}  // namespace gb::game
