#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// The on-screen attack button's state: pressing it sets the shared `punch` flag that the drive reads,
/// releasing it clears it.
class AttackInput : public ComponentOf<AttackInput> {
public:
    /// Stores the button's state in the shared flag.
    void setPunchHeld(bool pressed);
    /// "OnPunch" takes a number from button bindings: non-zero is pressed.
    const OperationTable* operations() const override;

private:
    void setPunchHeldArgument(int pressed) { setPunchHeld(pressed != 0); }
};

}  // namespace gb::game
