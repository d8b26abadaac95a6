#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace gb {
class CameraComponent;
}
namespace gb::ui {
class Element;
class Screen;
}  // namespace gb::ui

namespace gb::game {

/// Keeps an enemy robot's health bar over the robot on the fight screen: after every frame the bar's element
/// (on its object, anchored at the screen's bottom left) moves to where `follow` plus `offset` appears from
/// the scene's camera, and fades out while that point is behind the camera.
class EnemyHealthBar : public ComponentOf<EnemyHealthBar> {
public:
    /// The robot part the bar rides above; the bar stays put once that part is gone.
    Ref<GameObject> follow;
    /// World offset above the followed object (m).
    glm::vec3 offset{0.0f, 0.55f, 0.0f};

    void onAfterFrame() override;
    void remapReferences(const CloneMap& map) override;

private:
    Ref<CameraComponent> camera_;
    // Found on the first frame rather than every frame: the element lives on the bar's own object, the
    // screen above it may go with its tree.
    ui::Element* element_ = nullptr;
    Ref<ui::Screen> screen_;
};

}  // namespace gb::game
