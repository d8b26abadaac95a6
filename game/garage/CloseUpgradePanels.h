#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::game {

/// Closes a set of upgrade panels at once, one button sound per panel.
class CloseUpgradePanels : public ComponentOf<CloseUpgradePanels> {
public:
    std::vector<GameObject*> panels;

    void closePanels();
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
