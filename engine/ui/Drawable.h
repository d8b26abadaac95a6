#pragma once

#include "engine/core/Component.h"
#include "engine/render/UiRect.h"

#include <glm/vec4.hpp>

namespace gb::ui {

class Painter;

/// Where and how one element is drawn this frame.
struct DrawContext {
    /// The element's rectangle in window pixels.
    UiRect pixels;
    /// Pixels per interface unit here (the screen's scale times the tweens' scales above).
    float pixelsPerUnit = 1.0f;
    /// Opacity from the tree above, already including the element's own.
    float opacity = 1.0f;
};

/// Base of the components that draw something on their element (images, texts).
class Drawable : public Component {
public:
    /// sRGB with straight alpha.
    glm::vec4 color{1.0f};
    /// Blocks touches to what lies under it (and lets a button or other control above it in the tree take
    /// them). Images do by default, texts do not.
    bool blocksTouches = true;
    /// Multiplies the colour; a button puts its normal, pressed or disabled look here.
    glm::vec4 tint{1.0f};

    void setColor(const glm::vec4& c) { color = c; }
    /// The colour as drawn: colour × tint, alpha times the opacity from above.
    glm::vec4 drawnColor(float opacity) const {
        glm::vec4 c = color * tint;
        c.a *= opacity;
        return c;
    }

    virtual void draw(Painter& painter, const DrawContext& context) = 0;
};

}  // namespace gb::ui
