#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gb::game {

class PlasmaLauncher;

/// An enemy robot's target marker for the shoulder weapon, on the marker's holder in the robot's tree. The
/// marker itself (a button the robot shows while the player aims) calls "ChooseTarget", which fires the shot
/// at the robot's aim point as it stands at that moment. When the robot is destroyed its marker goes for
/// good, so a wreck is never offered as a target.
class PlasmaTarget : public ComponentOf<PlasmaTarget> {
public:
    /// The point on the robot to aim at, and the marker button; both in the robot's own tree.
    GameObject* aimPoint = nullptr;
    GameObject* marker = nullptr;
    /// The arena's launcher; found in the scene when not set up (robots are built before it).
    Ref<PlasmaLauncher> launcher;

    /// Listens for its robot's destruction.
    void onCreated() override;
    void onRemoved() override;

    /// Fires the shot at the aim point.
    void chooseTarget();
    /// The robot is destroyed: the marker is hidden now and goes with its holder at the end of the frame.
    void withdraw();
    bool withdrawn() const { return withdrawn_; }

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    bool withdrawn_ = false;
};

}  // namespace gb::game
