#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gb::game {

/// Keeps its object on another object's world position every frame; it stays put once that object is gone.
class FollowPosition : public ComponentOf<FollowPosition> {
public:
    Ref<GameObject> target;

    void onFrame() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
