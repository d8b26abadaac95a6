#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// Turns its object to face another object every frame.
class LookAt : public ComponentOf<LookAt> {
public:
    GameObject* target = nullptr;

    void onFrame() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
