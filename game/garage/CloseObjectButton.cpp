/*
 * Hides the object this button points at and plays the garage button sound, both reached through
 * the operation named CloseObject.
 */
#include "game/garage/CloseObjectButton.h"

#include "engine/core/Engine.h"
#include "game/garage/GarageMenu.h"

namespace gb::game {

void CloseObjectButton::closeObject() {
    if (objectToClose) objectToClose->setActive(false);
    // The sound plays even when no object is set.
    GarageMenu::playButtonSound(engine());
}

const OperationTable* CloseObjectButton::operations() const {
    static const OperationTable table = OperationTable().add("CloseObject", &CloseObjectButton::closeObject);
    return &table;
}

void CloseObjectButton::remapReferences(const CloneMap& map) {
    map.remap(objectToClose);
}

}  // namespace gb::game
