#include "game/garage/CloseUpgradePanels.h"

#include "engine/core/Engine.h"
#include "game/garage/StartButt.h"

namespace gb::game {

void CloseUpgradePanels::ClosePanels() {
    for (GameObject* panel : _panels) {
        if (panel) panel->setActive(false);
        StartButt::SetButtonAudio(engine());
    }
}

const OperationTable* CloseUpgradePanels::operations() const {
    static const OperationTable table = OperationTable().add("ClosePanels", &CloseUpgradePanels::ClosePanels);
    return &table;
}

void CloseUpgradePanels::remapReferences(const CloneMap& map) {
    map.remapAll(_panels);
}

}  // namespace gb::game
