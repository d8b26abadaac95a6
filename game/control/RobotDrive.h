#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gb {
class AnimatorComponent;
class Body;
}  // namespace gb

namespace gb::game {

struct StatTables;
struct DriveFlags;

/// Top drive value and legs animator speed of one cell of the run table.
struct RunSpeed {
    int maxMoveSpeed = 0;
    float animatorRunSpeed = 0;
    bool operator==(const RunSpeed&) const = default;
};

/// The player's drive, every physics step: while a direction is held it pushes the pelvis along its own
/// forward direction with a push that ramps up to the legs' top value and runs the legs animation; while the
/// attack is held it plays the body's attack at the speed of the hands or of the gun (a tap, however short,
/// holds it for one strike); and it swells and settles the strain of striking, which the motor hum (MotorHum)
/// follows. Speeds come from the active models and their upgrade levels through the stat tables, read once
/// when the robot is created.
class RobotDrive : public ComponentOf<RobotDrive> {
public:
    // Plain pointers: the animators and the pelvis are the robot's own, the buttons and panels fixtures
    // of the fight screen, which lives as long as the arena.
    AnimatorComponent* legsAnimator = nullptr;
    AnimatorComponent* bodyAnimator = nullptr;
    Body* pelvisBody = nullptr;
    int maxMoveSpeed = 500;
    float animatorRunSpeed = 1.0f;
    float animatorPunchSpeed = 1.0f;
    float animatorShootSpeed = 1.0f;
    float acceleration = 0;
    /// The strain of striking: up 2 per second to 1 while striking, back 0.5 per second to 0.3 while idle.
    float volume = 0;
    std::string legsParameter = "Run";
    std::string bodyParameter = "Punch";
    int legsParameterHash = 0;
    int bodyParameterHash = 0;
    bool isTesting = false;
    bool hand = false;
    bool club = false;
    bool weapon = false;
    GameObject* punchButton = nullptr;
    GameObject* shootButton = nullptr;
    GameObject* bulletsPanel = nullptr;
    GameObject* changeWeaponPanel = nullptr;
    /// m/s² of push on the pelvis per unit of drive (the robot build's mapping of the tables' numbers).
    float pushPerUnit = 1.0f;
    /// Seconds of the attack clip a tap holds the attack for (content/control/drive.json, read when
    /// created).
    float tapStrikeClipSeconds = 0.45f;

    void onCreated() override;
    void onFirstUpdate() override;
    void onPhysicsStep() override;
    void remapReferences(const CloneMap& map) override;

    void calculateRunSpeed();
    void calculatePunchSpeed();
    void calculateShootSpeed();

    /// The run table: legs model 0 … 11 at level 0 … 5 (0 counts as 1); nothing outside it.
    static std::optional<RunSpeed> runSpeed(const StatTables& tables, int legsModel, int level);
    /// The punch table: hands model 0 … 11 at level 0 … 5.
    static std::optional<float> punchSpeed(const StatTables& tables, int handsModel, int level);
    /// The gun table: gun model 7 … 13 at level 0 … 5.
    static std::optional<float> shootSpeed(const StatTables& tables, int gunModel, int level);
    /// The charge factor the push is scaled by: the battery's sentinel values above 1 count as 1, and an
    /// empty battery's negative marker as 0.
    static float driveFactor(float energyFactor);

    /// Seconds the last tap still holds the attack on.
    float tapHoldLeft() const { return tapHoldLeft_; }

private:
    void setBodyBool(std::string_view name, bool value);
    bool gunInUse();
    /// Takes up the attack presses since the last step; true while the attack is held or a tap's strike
    /// is still playing.
    bool attackHeld(DriveFlags& flags, bool halted);

    float tapHoldLeft_ = 0;
};

}  // namespace gb::game
