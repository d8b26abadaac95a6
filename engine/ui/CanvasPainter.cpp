#include "engine/ui/CanvasPainter.h"

namespace gb::ui {

// The interface hands over pixels, so the canvas's own transform must be the identity while it paints; a
// caller that pushed one for its own drawings pops it first.

void CanvasPainter::box(const UiRect& pixels, const BoxStyle& style) {
    canvas_.box(pixels, style);
}

void CanvasPainter::icon(UiIcon kind, const UiRect& pixels, const glm::vec4& colour, FillMode fill,
                         float fillAmount) {
    canvas_.icon(kind, pixels, colour, fill, fillAmount);
}

void CanvasPainter::text(std::string_view utf8, const UiRect& pixels, const TextStyle& style) {
    canvas_.text(utf8, pixels, style);
}

glm::vec2 CanvasPainter::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) const {
    return canvas_.measureText(utf8, style, maxWidth);
}

}  // namespace gb::ui
