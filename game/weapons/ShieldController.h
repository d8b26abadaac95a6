#pragma once

#include "engine/core/Component.h"

namespace gb {
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace gb

namespace gb::game {

class ShieldLook;

/// The shield of the player's fight. A player who owns it gets its button; a press raises the piece for the
/// raise time, after which it folds away and is hidden. The recharge starts from 0 at the raise and counts
/// physics time, the button enabled again once it is full; a fill image shows its progress. The raise
/// time and the recharge rate come from the shield's two upgrade levels.
class ShieldController : public ComponentOf<ShieldController> {
public:
    /// How long the piece folds away before it is hidden.
    static constexpr float kHideDelay = 0.5f;

    // The piece, the button and its fill live as long as the arena; the piece is on the player's robot.
    /// The piece on the robot, hidden until raised.
    GameObject* shield = nullptr;
    /// The button's object, shown only when the shield is owned.
    GameObject* buttonObject = nullptr;
    ui::Button* button = nullptr;
    /// Shows the recharge progress 0 … 1.
    ui::Image* fillImage = nullptr;
    /// The piece's unfold and fold animation.
    ShieldLook* look = nullptr;
    /// Seconds the shield stays up and recharge progress per second of physics time: scene values,
    /// replaced by the upgrade tables' cells when the fight starts.
    float activeTime = 4.0f;
    float rechargeRate = 0.05f;
    /// Recharge progress; charged at 1 or more.
    float charge = 1.0f;

    void onFirstUpdate() override;
    void onPhysicsStep() override;

    /// Reads the raise time and the recharge rate from the upgrade levels.
    void loadUpgradeLevels();
    /// Raises the shield when it is charged and not already up (the button's operation).
    void raise();
    /// Folds the piece away and hides it kHideDelay later.
    void lower();
    void hide();
    /// Shows the recharge progress.
    void updateUi();

    /// From the raise until the fold starts.
    bool isRaised() const { return raised_; }
    /// Whether the store says the shield has been bought.
    bool isOwned() const;

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    bool raised_ = false;
};

}  // namespace gb::game
