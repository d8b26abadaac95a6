/*
 * Writes the button's state to the shared DriveFlags, through either the direct call or the
 * "OnPunch" operation, leaving the press count alone.
 */
#include "game/control/ButtonsMovePunch.h"

#include "engine/core/Engine.h"
#include "game/flow/ProgramWideValues.h"

namespace gb::game {

void ButtonsMovePunch::OnPunch(bool pressed) {
    engine().values().get<DriveFlags>().punch = pressed;
}

const OperationTable* ButtonsMovePunch::operations() const {
    static const OperationTable table =
        OperationTable().add<ButtonsMovePunch>("OnPunch", &ButtonsMovePunch::onPunchArgument);
    return &table;
}

}  // namespace gb::game
