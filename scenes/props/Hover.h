#pragma once

#include "engine/core/Component.h"

namespace gb::scenes {

/// Bobs its object up and down round where it was built and turns it about the vertical: a pickup floating
/// over the floor.
class Hover : public ComponentOf<Hover> {
public:
    float height = 0.15f;
    float seconds = 1.8f;
    float degreesPerSecond = 90;

    void onFirstUpdate() override;
    void onFrame() override;

private:
    float baseY_ = 0;
    float phase_ = 0;
    float turn_ = 0;
};

}  // namespace gb::scenes
