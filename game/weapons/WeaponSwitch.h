#pragma once

#include "engine/core/Component.h"

namespace gb {
class AnimatorComponent;
namespace ui {
class Animator;
}
}  // namespace gb

namespace gb::game {

class FightCamera;

/// The hands/gun switch of a robot fitted with a gun: two on-screen buttons choose between the fists and
/// the gun. Each switch plays the robot's weapon change, swaps the punch and shoot buttons, tells the
/// camera, and half a second later (while the arm reaches the hip) moves the gun between the hand and the
/// holster. It registers itself as the fight's weapon switch when created (the drive calls it by name) and
/// clears that when removed.
class WeaponSwitch : public ComponentOf<WeaponSwitch> {
public:
    /// Seconds from a switch to the gun's move between hand and holster.
    static constexpr float kHolsterDelay = 0.5f;

    // Plain pointers: the gun models and the animator are the robot's own; the buttons, marks and camera
    // are fixtures of the arena, which live as long as it.
    /// The gun in the hand and its holstered twin on the pelvis.
    GameObject* handWeapons = nullptr;
    GameObject* pelvisWeapons = nullptr;
    GameObject* punchButton = nullptr;
    GameObject* shootButton = nullptr;
    /// The marks under the selected switch button.
    GameObject* handButtonArrow = nullptr;
    GameObject* weaponButtonArrow = nullptr;
    AnimatorComponent* robotAnimator = nullptr;
    ui::Animator* handButtonAnimator = nullptr;
    ui::Animator* weaponButtonAnimator = nullptr;
    FightCamera* camera = nullptr;
    /// The hands are in use and the gun hangs on the pelvis.
    bool isGetWeapon = false;

    void onCreated() override;
    void onRemoved() override;
    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

    /// To the fists.
    void changeToHands();
    /// To the gun (also when a fight starts with a gun fitted).
    void changeToWeapon();
    /// The drive found the gun empty while the attack is held (any nonzero `noBullets`): the hand button
    /// asks to be pressed and the gun button shows the empty magazine.
    void checkBullets(int noBullets);
    /// Puts the gun where the last switch wants it: holstered while the hands are in use, else in the hand.
    void enableModels();
    /// The gun (not the hands) is in use.
    bool isWeaponActive() const;

private:
    void setWeaponActive(bool active);
};

}  // namespace gb::game
