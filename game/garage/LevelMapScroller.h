#pragma once

#include "engine/core/Component.h"

#include <vector>

#include <glm/vec2.hpp>

namespace gb::ui {
class Element;
}

namespace gb::game {

class GarageCameraRig;

/// Slides the level map's strip of arena places with the garage camera: the place the camera shows
/// slides in, and the whole map drops out of sight while the camera is off the map. The map stays active
/// the whole time, so its buttons' scheduled animations run while it is out of sight. The menu's own panels
/// slide away in the same way whenever the camera leaves the menu view.
class LevelMapScroller : public ComponentOf<LevelMapScroller> {
public:
    GarageCameraRig* camera = nullptr;
    /// The strip whose offset moves; its children are the places, `placeSpacing` apart.
    ui::Element* strip = nullptr;
    float placeSpacing = 2400.0f;
    /// How far down the map hides while the camera is elsewhere.
    float hiddenDrop = 1500.0f;
    float smoothTime = 0.3f;
    /// Menu panels that slide in from the right only while the camera shows the menu ("Focused") view.
    std::vector<ui::Element*> menuPanels;
    float menuSlide = 1400.0f;

    void onFirstUpdate() override;
    void onAfterFrame() override;
    void remapReferences(const CloneMap& map) override;

private:
    glm::vec2 target() const;
    int lastPlace_ = 0;
    glm::vec2 velocity_{0.0f};
    float menuOffset_ = 0.0f;
    float menuVelocity_ = 0.0f;
};

}  // namespace gb::game
