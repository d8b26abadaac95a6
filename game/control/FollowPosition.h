#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// Keeps its object on another object's world position every frame.
class FollowPosition : public ComponentOf<FollowPosition> {
public:
    GameObject* target = nullptr;

    void onFrame() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
