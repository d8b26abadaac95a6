#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// The on-screen attack button's state: pressing it sets the shared `punch` flag that the drive reads and
/// counts the press, releasing it clears the flag. The count is what makes a tap shorter than a physics
/// step still strike.
class AttackInput : public ComponentOf<AttackInput> {
public:
    /// Stores the button's state in the shared flag; a press (not already held) is also counted.
    void setPunchHeld(bool pressed);
    /// "OnPunch" takes a number from button bindings: non-zero is pressed.
    const OperationTable* operations() const override;

private:
    void setPunchHeldArgument(int pressed) { setPunchHeld(pressed != 0); }
};

}  // namespace gb::game
