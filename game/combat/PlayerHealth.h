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

class ComboMeter;
struct DamageTables;
class SoundSource;
struct StatTables;
class PlayerHud;

/// The player robot's health pool and battery. The battery drains every physics step and its charge sets
/// the stiffness of the robot's joints; hits are weighed by speed and by the striking tag. At zero health
/// the robot goes limp (broken), at zero charge it collapses (out of energy); both open a defeat panel.
/// The shared state (full health, charge factor, the two flags) lives in PlayerHealthShared.
class PlayerHealth : public ComponentOf<PlayerHealth> {
public:
    /// `energyFactor` between an arena start or a recharge and the battery's next update.
    static constexpr float kEnergyFactorFresh = 100.0f;
    /// `energyFactor` once the battery ran out; it stops the drain.
    static constexpr float kEnergyFactorEmpty = -7.0f;
    /// Health and charge fractions below which the warnings show.
    static constexpr float kWarningFraction = 0.4f;

    float health = 0;
    /// Battery capacity; the battery table replaces it for a known model and level.
    float maxEnergy = 80;
    float energy = 0;
    /// Drain in charge units per second of physics time.
    float energyDrainRate = 10;
    // Plain pointers: the HUD's widgets, meter and controller live as long as the arena, and the joints,
    // bodies and sound are the robot's own.
    ui::Image* healthBar = nullptr;
    ui::Image* energyBar = nullptr;
    ConfigurableJoint* pelvisJoint = nullptr;
    std::vector<ConfigurableJoint*> joints;
    /// Joint spring at full charge.
    float jointPositionSpringCount = 50000;
    SoundSource* sound = nullptr;
    std::vector<std::string> explosionSounds{"explosion"};
    std::vector<std::string> lightHitSounds{"hit_light"};
    std::vector<std::string> mediumHitSounds{"hit_heavy"};
    /// Played when a low-health or low-charge warning shows.
    std::string warningClip = "warning";
    PlayerHud* fightScreen = nullptr;
    Body* pelvisBody = nullptr;
    ComboMeter* comboMeter = nullptr;
    int comboJointBonus = 0;
    GameObject* lowHealthWarning = nullptr;
    GameObject* lowEnergyWarning = nullptr;
    GameObject* lowEnergyText = nullptr;
    GameObject* warningPanel = nullptr;
    ui::Animator* energyBarAnimation = nullptr;
    bool isLowHealth = false;
    bool isLowEnergy = false;
    /// Set while something else owns the joints' springs (a knockdown): the charge updates leave them alone.
    bool springsHeld = false;

    /// Reads the battery, fills it, and takes the HUD's widgets, meter and HUD when none were set up.
    void onCreated() override;
    /// Clears the defeat flags and fills the health.
    void onFirstUpdate() override;
    /// Drains the battery, sets the combo bonus and shows or hides the warnings.
    void onPhysicsStep() override;

    /// A hit by an object tagged `tag` at `powerPunch` (contact speed): weight by speed band, then damage.
    void takeHit(const std::string& tag, float powerPunch);
    /// Takes the health of a hit of weight class `punchPower` (1 light, 2 medium, 3 strong) by `tag`.
    void takeDamage(const std::string& tag, int punchPower);
    void updateHealthBar();
    void updateEnergyBar();
    /// Sets the joint springs for a charge spring `energyCount` (full charge: jointPositionSpringCount).
    void setPelvisSpring(float energyCount);
    void defeat();
    void repairRobot();
    void rechargeBattery();
    void restorePelvisDrag();
    /// The light and the heavy hit sound, as hard as the last strong blow (by name: a strong blow's late
    /// rattle).
    void playLightHitSound();
    void playMediumHitSound();
    void calculateBatteryCapacity();

    // --- shared state (PlayerHealthShared) ---
    float fullHealth() const;
    float energyFactor() const;
    bool isBroken() const;
    bool isNoEnergy() const;
    static bool isBroken(Engine& engine);
    static bool isNoEnergy(Engine& engine);
    /// Starts the sum of full health afresh; the assembly calls it before any part model adds its health
    /// (the parts also do it themselves for the first part of a new scene).
    static void resetFullHealth(Engine& engine);

    /// Health taken per unit of weight by a striking tag; nothing for a tag the table does not know.
    /// "MolotA4" takes a twentieth of `fullHP`.
    static std::optional<float> damagePerWeight(const DamageTables& tables, std::string_view tag,
                                                float fullHP);
    /// Battery capacity of a model 0 … 4 at charge level 0 … 5; nothing outside the table.
    static std::optional<float> batteryCapacity(const StatTables& tables, int model, int level);
    /// Hit weight of a weight class: 0.5, 1, 1.5, and 0 for any other number.
    static float weightOf(int punchPower);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void playPanel(const std::string& clip);
    void setPelvisDrag(float drag);
    /// The blow's sound: `clips` struck as hard as a hit at `speed`.
    void playHitSound(const std::vector<std::string>& clips, float speed, float volumeScale);

    /// Speed of the last strong blow, for its late rattle.
    float rattleSpeed_ = 40;
};

}  // namespace gb::game
