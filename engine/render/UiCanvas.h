#pragma once

#include "engine/render/FontLibrary.h"
#include "engine/render/UiRect.h"
#include "engine/render/UiStyle.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace gb {

/// One recorded interface drawing, already in pixels with transform, clip and opacity applied.
struct UiCommand {
    enum class Kind : std::uint8_t { Box, Icon, Text };
    Kind kind = Kind::Box;
    UiRect rect;
    /// Pixels outside this rectangle are not drawn.
    UiRect clip;
    BoxStyle box;
    UiIcon icon = UiIcon::Circle;
    TextStyle text;
    std::uint32_t textBegin = 0, textLength = 0;
};

/// The 2D layer drawn over the 3D picture each frame, in submission order. Coordinates are canvas units,
/// which are pixels until a transform says otherwise (the interface tree pushes its reference-resolution
/// scale). The canvas only records; a renderer turns the record into pixels, or ignores it when headless,
/// so everything measured and recorded is the same with or without a GPU.
class UiCanvas {
public:
    explicit UiCanvas(const FontLibrary& fonts);

    /// Starts a new frame on a target of `pixelSize`: drops last frame's record and resets every stack.
    void begin(glm::vec2 pixelSize);
    glm::vec2 pixelSize() const { return pixelSize_; }

    /// Following drawings are scaled by `scale` and then moved by `offset` (in the current units).
    void pushTransform(float scale, glm::vec2 offset = glm::vec2(0.0f));
    /// Following drawings are scaled by `scale` around `pivot` (a panel popping open).
    void pushScaleAbout(glm::vec2 pivot, float scale) { pushTransform(scale, pivot * (1.0f - scale)); }
    void popTransform();
    /// Current scale from canvas units to pixels.
    float scale() const { return transforms_.back().scale; }
    glm::vec2 toPixels(glm::vec2 p) const { return p * transforms_.back().scale + transforms_.back().offset; }
    glm::vec2 fromPixels(glm::vec2 p) const {
        return (p - transforms_.back().offset) / transforms_.back().scale;
    }

    /// Following drawings are clipped to `rect` (and to every clip pushed before).
    void pushClip(const UiRect& rect);
    void popClip();
    /// Following drawings have their alpha multiplied by `opacity` (and every opacity pushed before).
    void pushOpacity(float opacity);
    void popOpacity();

    void box(const UiRect& rect, const BoxStyle& style);
    void rect(const UiRect& rect, const glm::vec4& colour);
    void roundedRect(const UiRect& rect, float radius, const glm::vec4& colour, float borderWidth = 0.0f,
                     const glm::vec4& borderColour = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    void circle(glm::vec2 centre, float radius, const glm::vec4& colour, float borderWidth = 0.0f,
                const glm::vec4& borderColour = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    /// An icon fitted into the square centred in `rect`.
    void icon(UiIcon kind, const UiRect& rect, const glm::vec4& colour, FillMode fill = FillMode::None,
              float fillAmount = 1.0f);
    /// Text aligned inside `box` by the style's alignments (and wrapped at its width if the style says so).
    void text(std::string_view utf8, const UiRect& box, const TextStyle& style);
    /// Text aligned at a point: Left starts there, Centre centres on it, Right ends there.
    void text(std::string_view utf8, glm::vec2 anchor, const TextStyle& style);
    /// Size of the text block in canvas units; `maxWidth` > 0 wraps like a wrapping text box of that width.
    glm::vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0.0f) const;

    const FontLibrary& fonts() const { return fonts_; }
    const std::vector<UiCommand>& commands() const { return commands_; }
    std::string_view textOf(const UiCommand& command) const {
        return std::string_view(text_).substr(command.textBegin, command.textLength);
    }

private:
    struct Transform {
        float scale;
        glm::vec2 offset;
    };
    UiRect rectToPixels(const UiRect& r) const;
    glm::vec4 faded(glm::vec4 colour) const {
        return {colour.r, colour.g, colour.b, colour.a * opacities_.back()};
    }
    bool visible(const UiRect& pixelRect) const;

    const FontLibrary& fonts_;
    glm::vec2 pixelSize_{1280.0f, 720.0f};
    std::vector<Transform> transforms_;
    std::vector<UiRect> clips_;
    std::vector<float> opacities_;
    std::vector<UiCommand> commands_;
    std::string text_;
};

/// Block size of a text in the units of `style.size`, the measure behind UiCanvas::measureText.
glm::vec2 measureTextBlock(const Font* font, std::string_view utf8, const TextStyle& style, float maxWidth);

}  // namespace gb
