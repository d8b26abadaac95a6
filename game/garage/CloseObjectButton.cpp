#include "game/garage/CloseObjectButton.h"

#include "engine/core/Engine.h"
#include "game/garage/StartButt.h"

namespace gb::game {

void CloseObjectButton::CloseObject() {
    if (_objectToClose) _objectToClose->setActive(false);
    StartButt::SetButtonAudio(engine());
}

const OperationTable* CloseObjectButton::operations() const {
    static const OperationTable table = OperationTable().add("CloseObject", &CloseObjectButton::CloseObject);
    return &table;
}

void CloseObjectButton::remapReferences(const CloneMap& map) {
    map.remap(_objectToClose);
}

}  // namespace gb::game
