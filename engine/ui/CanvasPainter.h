#pragma once

#include "engine/render/UiCanvas.h"
#include "engine/ui/Painter.h"

namespace gb::ui {

/// Paints the interface onto the renderer's 2D canvas (Renderer::ui()), which records in pixels and measures
/// text with the real fonts, with or without a GPU.
class CanvasPainter final : public Painter {
public:
    explicit CanvasPainter(UiCanvas& canvas) : canvas_(canvas) {}

    void box(const UiRect& pixels, const BoxStyle& style) override;
    void icon(UiIcon kind, const UiRect& pixels, const glm::vec4& colour, FillMode fill,
              float fillAmount) override;
    void text(std::string_view utf8, const UiRect& pixels, const TextStyle& style) override;
    glm::vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) const override;

private:
    UiCanvas& canvas_;
};

}  // namespace gb::ui
