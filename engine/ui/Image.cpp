/*
 * Draws the element as an icon or as a styled box, converting sizes from interface units to pixels
 * and folding tint and opacity into the colours.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Painter.h"

#include <algorithm>

namespace gb::ui {

void Image::setFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::draw(Painter& painter, const DrawContext& context) {
    const glm::vec4 colour = drawnColor(context.opacity);
    // fillAmount is public and may be set without setFillAmount(), so it is clamped again here.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (icon) {
        // An icon takes colour and fill alone; radius, border, gradient and softness apply to the
        // box.
        painter.icon(*icon, context.pixels, colour, fillMode, amount);
        return;
    }
    BoxStyle style;
    style.colour = colour;
    if (bottomColor) {
        glm::vec4 bottom = *bottomColor * tint;
        bottom.a *= context.opacity;
        style.bottomColour = bottom;
    }
    style.radius = radius * context.pixelsPerUnit;
    style.borderWidth = borderWidth * context.pixelsPerUnit;
    // The border fades with the opacity but is not tinted.
    style.borderColour = borderColor;
    style.borderColour.a *= context.opacity;
    style.softness = softness * context.pixelsPerUnit;
    style.fill = fillMode;
    style.fillAmount = amount;
    painter.box(context.pixels, style);
}

}  // namespace gb::ui
