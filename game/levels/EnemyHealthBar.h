#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace gb {
class CameraComponent;
}

namespace gb::game {

/// Keeps an enemy robot's health bar over the robot on the fight screen: after every frame the bar's element
/// (on its object, anchored at the screen's bottom left) moves to where `follow` plus `offset` appears from
/// the scene's camera, and fades out while that point is behind the camera.
class EnemyHealthBar : public ComponentOf<EnemyHealthBar> {
public:
    GameObject* follow = nullptr;
    /// World offset above the followed object (m).
    glm::vec3 offset{0.0f, 0.55f, 0.0f};

    void lateUpdate() override;
    void remapReferences(const CloneMap& map) override;

private:
    CameraComponent* camera_ = nullptr;
};

}  // namespace gb::game
