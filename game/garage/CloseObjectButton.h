#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// A plain close button of a garage panel: hides its panel with the button sound.
class CloseObjectButton : public ComponentOf<CloseObjectButton> {
public:
    GameObject* objectToClose = nullptr;

    void closeObject();
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
