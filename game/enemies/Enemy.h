#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gb {
class AnimatorComponent;
class ConfigurableJoint;
class Body;
}  // namespace gb

namespace gb::game {

class EnemyHealth;

/// An enemy robot's fighter: after an intro pose of up to 7 s it turns toward the player's robot, runs to
/// it while out of reach and attacks while within reach; a gun-armed robot fires in short windows between
/// pauses. It halts while the player's robot is broken, out of energy or gone, and stops for good when
/// destroyed.
class Enemy : public ComponentOf<Enemy> {
public:
    /// How long the intro pose lasts at most.
    static constexpr float kIntroSeconds = 7.0f;

    /// What it chases: the player's robot, in another tree, so it may go first.
    Ref<GameObject> target;
    // Plain pointers to the robot's own parts, which go only with the whole robot and this component.
    ConfigurableJoint* joint = nullptr;
    GameObject* pelvisTransform = nullptr;
    float distance = 0;
    float distanceToPunch = 5;
    AnimatorComponent* bodyAnimator = nullptr;
    AnimatorComponent* legsAnimator = nullptr;
    /// The aiming mark of this robot, shown while the player aims the shoulder weapon.
    Ref<GameObject> shoulderWeaponTargetPanel;
    bool introFinished = true;
    EnemyHealth* health = nullptr;
    Body* pelvisBody = nullptr;
    float legsMaxSpeedAnimator = 1.5f;
    float punchMaxSpeedAnimator = 1.5f;
    float maxSpeedAcceleration = 200;
    bool hand = true;
    bool club = false;
    bool weapon = false;
    bool isWeaponPause = false;
    bool isFromWave = false;
    /// Reach is compared after this factor: our robots are smaller than the reach figures assume, so a
    /// club's reach of 8 becomes a swing at arm's length (scene data of the robot build).
    float reachScale = 1.0f;
    /// Turns the running acceleration into the physics layer's push (scene data of the robot build, the same
    /// mapping the player's drive uses).
    float pushPerUnit = 1.0f;

    void onCreated() override;
    void onFirstUpdate() override;
    void onPhysicsStep() override;
    void startIntro();
    void introSceneDone();
    /// The firing-pause routine of a gun-armed robot.
    Routine pauseWeapon();
    /// Turns the steering joint toward the target, on the horizontal plane.
    void faceTarget();
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    bool countedIntroDone_ = false;
};

}  // namespace gb::game
