#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace gb::game {

/// Puts another object at a local position when the scene starts.
class SetPosition : public ComponentOf<SetPosition> {
public:
    glm::vec3 newPosition{0.0f};
    GameObject* targetObject = nullptr;

    void onFirstUpdate() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
