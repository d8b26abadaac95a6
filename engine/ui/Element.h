#pragma once

#include "engine/core/Component.h"
#include "engine/render/UiRect.h"
#include "engine/ui/Bounds.h"

#include <glm/vec2.hpp>

namespace gb::ui {

/// Anchor points on a parent rectangle, as shares of it (0,0 bottom left, 1,1 top right).
namespace anchor {
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
}  // namespace anchor

/// Where an interface object sits inside its parent, in interface units (y up).
///
/// The anchors pick a region of the parent: a point when anchorMin == anchorMax, a stretched band or area
/// otherwise. The element's size is that region's size plus `size` (so `size` is the whole size for a
/// point anchor and a growth, usually negative margins, for a stretched one); its pivot (a share of its
/// own size) sits at the region's point at the same share plus `position`. So a 200×100 button anchored
/// top right with pivot top right and position (−40, −40) keeps a 40-unit margin from that corner, and an
/// element stretched on both axes with size (−80, −80) keeps a 40-unit margin all round.
///
/// `scale`, `opacity` and `offset` are for tweens: scale about the pivot, opacity multiplied into everything
/// below, offset added to the position; children follow all three.
class Element : public ComponentOf<Element> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    float scale = 1.0f;
    float opacity = 1.0f;
    glm::vec2 offset{0.0f};

    /// A box that holds the player until it closes: while it is shown, touches, keys and shortcut keys
    /// reach only the controls inside the topmost shown modal box, on every screen, so nothing under it
    /// (or beside it, such as a settings button drawn later) can be used or opened over it.
    bool modal = false;

    /// Fills the parent, keeping the given margins.
    Element& stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// A fixed-size element at an anchor point of the parent, its pivot on the same point of itself.
    Element& place(glm::vec2 anchorPoint, glm::vec2 at, glm::vec2 extent);
    /// As above with a pivot of its own.
    Element& place(glm::vec2 anchorPoint, glm::vec2 at, glm::vec2 extent, glm::vec2 pivotPoint);

    /// The rectangle inside a parent rectangle, before this element's own tween scale and offset.
    Bounds placeIn(const Bounds& parent) const;
    /// The tween mapping of this element, in its parent's frame: scale about the pivot, then the offset.
    Xform tween(const Bounds& placed) const;

    /// The rectangle on its screen in interface units, tweens included (parent tweens too).
    Bounds screenBounds() const;
    /// The rectangle in window pixels (origin top left) at the screen's current viewport.
    UiRect pixelRect() const;
};

}  // namespace gb::ui
