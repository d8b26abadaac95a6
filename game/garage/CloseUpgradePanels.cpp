/*
 * Hides all panels in its list when the ClosePanels operation runs, skipping null entries.
 */
#include "game/garage/CloseUpgradePanels.h"

#include "engine/core/Engine.h"
#include "game/garage/GarageMenu.h"

namespace gb::game {

void CloseUpgradePanels::closePanels() {
    for (GameObject* panel : panels) {
        if (panel) panel->setActive(false);
        // Sits outside the null check, so three entries give three sounds even if one is null.
        GarageMenu::playButtonSound(engine());
    }
}

const OperationTable* CloseUpgradePanels::operations() const {
    static const OperationTable table = OperationTable().add("ClosePanels", &CloseUpgradePanels::closePanels);
    return &table;
}

void CloseUpgradePanels::remapReferences(const CloneMap& map) {
    map.remapAll(panels);
}

}  // namespace gb::game
