/*
 * Passes the button's state into the engine's shared DriveFlags.
 */
#include "game/control/AttackInput.h"

#include "engine/core/Engine.h"
#include "game/flow/ProgramWideValues.h"

namespace gb::game {

void AttackInput::setPunchHeld(bool pressed) {
    DriveFlags& flags = engine().values().get<DriveFlags>();
    // Must run before the flag is overwritten: two pressed calls in a row count one press.
    if (pressed && !flags.punch) ++flags.punchPresses;
    flags.punch = pressed;
}

const OperationTable* AttackInput::operations() const {
    static const OperationTable table =
        OperationTable().add<AttackInput>("OnPunch", &AttackInput::setPunchHeldArgument);
    return &table;
}

}  // namespace gb::game
