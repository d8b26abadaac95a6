#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// The back-key exit of an arena: once `delaySeconds` has passed, holding the back key returns to the garage.
class DelayedSceneExit : public ComponentOf<DelayedSceneExit> {
public:
    float delaySeconds = 1.0f;
    bool armed = false;

    void onFirstUpdate() override;
    void onFrame() override;
    void arm();
    const OperationTable* operations() const override;
};

}  // namespace gb::game
