#pragma once

#include "engine/core/Component.h"

namespace gb {
class AnimatorComponent;
class ConfigurableJoint;
class Body;
}  // namespace gb

namespace gb::game {

class EnemyHP;
class ViktoryController;

/// An enemy robot's fighter: after an intro pose of up to 7 s it turns toward the player's robot, runs to
/// it while out of reach and attacks while within reach; a gun-armed robot fires in short windows between
/// pauses. It halts while the player's robot is broken or out of energy and stops for good when destroyed.
class Enemy : public ComponentOf<Enemy> {
public:
    /// How long the intro pose lasts at most.
    static constexpr float kIntroSeconds = 7.0f;

    GameObject* _target = nullptr;
    ConfigurableJoint* _joint = nullptr;
    GameObject* _pelvisTransform = nullptr;
    float _distance = 0;
    float _distanceToPunch = 5;
    AnimatorComponent* _bodyAnimator = nullptr;
    AnimatorComponent* _legsAnimator = nullptr;
    GameObject* _shoulderWeaponTargetPanel = nullptr;
    bool _isIntroSceneFinish = true;
    EnemyHP* _enemyHP = nullptr;
    Body* _pelvisRB = nullptr;
    float _legsMaxSpeedAnimator = 1.5f;
    float _panchMaxSpeedAnimator = 1.5f;
    float _maxSpeedAcceleration = 200;
    ViktoryController* _viktoryController = nullptr;
    bool hand = true;
    bool dubina = false;
    bool weapon = false;
    bool _isWeaponPause = false;
    bool isFromWawe = false;
    /// Reach is compared after this factor: our robots are smaller than the reach figures assume, so a
    /// club's reach of 8 becomes a swing at arm's length (scene data of the robot build).
    float reachScale = 1.0f;
    /// Turns the running acceleration into the physics layer's push (scene data of the robot build, the same
    /// mapping the player's drive uses).
    float pushPerUnit = 1.0f;

    void onCreated() override;
    void onFirstUpdate() override;
    void onPhysicsStep() override;
    void StartIntro();
    void IntroSceneDone();
    /// The firing-pause routine of a gun-armed robot.
    Routine SetWeaponPause();
    /// Turns the steering joint toward the target, on the horizontal plane.
    void FaceTarget();
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    bool countedIntroDone_ = false;
};

}  // namespace gb::game
