/*
 * Draws a string in its element's rectangle, shrinking it when it is too large. Each draw builds a
 * style in pixels, and measuring reruns only when the cached fit's inputs differ. Colour and
 * alignment are taken fresh every time.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Painter.h"

#include <algorithm>

namespace gb::ui {

TextStyle Text::fittedStyle(const Painter& painter, const DrawContext& context) {
    TextStyle style;
    style.size = fontSize * context.pixelsPerUnit;
    style.colour = drawnColor(context.opacity);
    style.weight = bold ? FontWeight::Bold : FontWeight::Regular;
    style.align = align;
    style.valign = verticalAlign;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.outlineWidth = outlineWidth * context.pixelsPerUnit;
    style.outlineColour = outlineColor;
    style.outlineColour.a *= context.opacity;
    if (!shrinkToFit || text.empty() || style.size <= 0.0f) return style;

    const float width = context.pixels.width, height = context.pixels.height;
    if (fit_.text != text || fit_.size != style.size || fit_.width != width || fit_.height != height ||
        fit_.bold != bold || fit_.wrap != wrap || fit_.lineSpacing != lineSpacing) {
        // Capped at the starting size so the floor never enlarges text: size 10 with a minimum of
        // 14 stays 10.
        const float smallest = std::min(style.size, minFontSize * context.pixelsPerUnit);
        float size = style.size;
        // Wrapped text changes its line breaks as it shrinks, so the fit is found in a few rounds.
        for (int round = 0; round < 6; ++round) {
            TextStyle probe = style;
            probe.size = size;
            const glm::vec2 block = painter.measureText(text, probe, wrap ? width : 0.0f);
            float factor = 1.0f;
            if (block.x > width && block.x > 0.0f) factor = std::min(factor, width / block.x);
            if (block.y > height && block.y > 0.0f) factor = std::min(factor, height / block.y);
            // At the floor the loop ends even if the text still overflows.
            if (factor >= 1.0f || size <= smallest) break;
            // Later rounds take 3% extra so they converge: a 200-wide block in 100 halves size 40
            // to 20, and a further factor of 0.9 gives 17.46.
            size = std::max(smallest, size * factor * (round == 0 ? 1.0f : 0.97f));
        }
        fit_ = {text, style.size, width, height, bold, wrap, lineSpacing, size};
    }
    style.size = fit_.fitted;
    return style;
}

void Text::draw(Painter& painter, const DrawContext& context) {
    if (text.empty()) return;
    painter.text(text, context.pixels, fittedStyle(painter, context));
}

}  // namespace gb::ui
