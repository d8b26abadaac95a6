#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// Removes its own object a number of whole seconds after it is created (effects, debris).
class TimedRemoval : public ComponentOf<TimedRemoval> {
public:
    int delaySeconds = 0;

    void onCreated() override;
};

}  // namespace gb::game
