#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "game/weapons/FineStepBreaks.h"

#include <optional>
#include <string>
#include <vector>

namespace gb::ui {
class Button;
class Image;
}  // namespace gb::ui

namespace gb::game {

struct StatTables;

/// The shoulder weapon's charge and its aiming, on the fight's controller. The shot recharges every physics
/// step at the fitted model's rate; until it is full the PLASMA button is disabled and its fill image shows
/// the charge. Pressing the button slows the game almost to a standstill, swaps the fight controls for the
/// aiming panel and sets the aiming flag, by which every enemy shows its target marker; closing puts the
/// controls, the time scale and the physics step back as they were. While the finer step of aiming runs,
/// joints break on the same blows as on the step before (FineStepBreaks).
class PlasmaAiming : public ComponentOf<PlasmaAiming> {
public:
    // The controls and panels are fixtures of the arena's interface, built with it and kept until it goes.
    /// The fight controls, hidden while aiming.
    std::vector<GameObject*> generalPanels;
    GameObject* aimingPanel = nullptr;
    /// The PLASMA button, enabled only when the shot is charged.
    ui::Button* button = nullptr;
    /// Shows the charge 0 … 1.
    ui::Image* fillImage = nullptr;
    /// Charge gained per second of physics time; the fitted model's upgrade row sets it when created.
    float rechargeRate = 0.3f;
    /// The charge; the shot is ready at 1.
    float charge = 0;
    float aimTimeScale = 0.05f;
    float aimPhysicsStep = 0.001f;
    std::string aimClip = "plasma_aim";

    /// Reads the fitted model's recharge rate and makes the aiming sound's source.
    void onCreated() override;
    /// The recharge.
    void onPhysicsStep() override;
    /// Lets go of aiming that something else ended (the victory, a way out of the arena) or that the
    /// robot's defeat cut short.
    void onFrame() override;
    /// A scene that goes while aiming leaves normal time behind it.
    void onRemoved() override;

    /// Sets the rate from the stat table by the fitted model and its "ShoulderWeaponReload" level.
    void computeRechargeRate();
    /// Starts aiming, when charged and not aiming already.
    void startAiming();
    /// Ends aiming: the controls come back and the game runs at normal speed on the physics step that ran
    /// before aiming.
    void closeAiming();
    /// The shot was fired: the charge starts again from 0.
    void restartRecharge();

    bool isAiming() const { return aiming_; }
    bool isCharged() const { return charge >= 1.0f; }

    /// Recharge per second of shoulder weapon `model` at upgrade `level` (0 counts as 1); nothing for a
    /// model or level outside the table.
    static std::optional<float> rechargeRateOf(const StatTables& tables, int model, int level);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void showFightControls(bool show);
    bool aiming_ = false;
    float stepBeforeAiming_ = Time::kBaseFixedDeltaTime;
    /// Joints break on the impulse of the step that ran before aiming, not on the finer step's.
    FineStepBreaks breaks_;
    AudioSourceId sound_;
};

}  // namespace gb::game
