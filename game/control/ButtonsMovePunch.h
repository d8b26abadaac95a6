#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// The on-screen attack button's state: pressing it sets the shared `punch` flag that the drive reads,
/// releasing it clears it.
class ButtonsMovePunch : public ComponentOf<ButtonsMovePunch> {
public:
    /// Stores the button's state in the shared flag.
    void OnPunch(bool pressed);
    /// "OnPunch" takes a number from button bindings: non-zero is pressed.
    const OperationTable* operations() const override;

private:
    void onPunchArgument(int pressed) { OnPunch(pressed != 0); }
};

}  // namespace gb::game
