#pragma once

#include "engine/core/Component.h"
#include "engine/render/UiRect.h"
#include "engine/ui/Bounds.h"

#include <glm/vec2.hpp>

#include <vector>

namespace gb::ui {

/// The root of one interface tree. Its children are laid out on a screen of reference size 1920×1080
/// interface units, scaled to the window by scale = min(width / 1920, height / 1080): the reference area
/// always fits whole, and a window of another shape adds interface units on its longer side (a 4:3 window
/// is 1920×1440 units, a 21:9 one 2520×1080), which anchored elements follow. At 16:9 (1280×720,
/// 1920×1080) every element lands on the same share of the window, never stretched or clipped.
class Screen : public ComponentOf<Screen> {
public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    /// The interface size the layout is designed for.
    glm::vec2 referenceSize{kReferenceWidth, kReferenceHeight};
    /// Screens with a higher order draw over lower ones and get touches first.
    int sortOrder = 0;

    /// Pixels per interface unit for a window of `viewport` pixels.
    static float scaleFor(glm::vec2 viewport, glm::vec2 reference);

    /// The window (drawable) size in pixels; the interface system sets it every frame.
    void setViewport(glm::vec2 pixels);
    glm::vec2 viewport() const { return viewport_; }
    /// Pixels per interface unit.
    float scale() const { return scaleFor(viewport_, referenceSize); }
    /// The whole screen in interface units (at least the reference size on both axes).
    glm::vec2 size() const { return viewport_ / scale(); }
    Bounds bounds() const { return {{0.0f, 0.0f}, size()}; }

    /// Interface point (y up) to window pixel (y down), and back.
    glm::vec2 toPixels(glm::vec2 units) const;
    glm::vec2 fromPixels(glm::vec2 pixels) const;
    UiRect toPixels(const Bounds& units) const;
    /// A movement in pixels as a movement in interface units (y flipped to point up).
    glm::vec2 deltaFromPixels(glm::vec2 pixelDelta) const;

    void onActivated() override;
    void onDeactivated() override;
    void onRemoved() override;

private:
    glm::vec2 viewport_{kReferenceWidth, kReferenceHeight};
    bool listed_ = false;
};

/// The enabled screens of one engine, in the order they were enabled. Kept among the engine's program
/// values so the interface system finds them without scanning the scene.
struct ScreenList {
    std::vector<Screen*> screens;
};

}  // namespace gb::ui
