#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// The back-key exit of an arena: once `_enableTime` has passed, holding the back key returns to the garage.
class ChangeScene : public ComponentOf<ChangeScene> {
public:
    float _enableTime = 1.0f;
    bool _isEnabled = false;

    void onFirstUpdate() override;
    void onFrame() override;
    void SetEnable();
    const OperationTable* operations() const override;
};

}  // namespace gb::game
