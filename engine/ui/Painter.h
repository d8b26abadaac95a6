#pragma once

#include "engine/render/UiRect.h"
#include "engine/render/UiStyle.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string_view>

namespace gb::ui {

/// What the interface draws through. Every rectangle and size is in pixels of the target, origin top left,
/// y down; colours are sRGB with straight alpha and already include the element's opacity. The interface
/// never talks to a renderer directly, so it lays out and draws the same with a GPU, headless or in a test.
class Painter {
public:
    virtual ~Painter() = default;

    /// A filled, optionally rounded, bordered, graded or cropped rectangle.
    virtual void box(const UiRect& pixels, const BoxStyle& style) = 0;
    /// A procedural icon fitted into the square centred in `pixels`, cropped by the fill.
    virtual void icon(UiIcon kind, const UiRect& pixels, const glm::vec4& colour, FillMode fill,
                      float fillAmount) = 0;
    /// Text aligned (and wrapped, if the style says so) inside `pixels`.
    virtual void text(std::string_view utf8, const UiRect& pixels, const TextStyle& style) = 0;
    /// Size of the text block in pixels at the style's size; `maxWidth` > 0 wraps at that width.
    virtual glm::vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) const = 0;
};

}  // namespace gb::ui
