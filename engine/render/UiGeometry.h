#pragma once

#include "engine/render/UiCanvas.h"

#include <cstdint>
#include <vector>

namespace gb {

/// A corner of an interface quad as the interface shader reads it.
struct UiVertex {
    /// Pixel position, origin top left.
    float x, y;
    /// Shapes: offset from the shape's centre in pixels. Text: atlas texel.
    float localX, localY;
    /// Shapes: half the shape's size in pixels. Text: unused.
    float halfX, halfY;
    /// Fill colour (sRGB, straight alpha) and border or outline colour.
    std::uint8_t colour[4];
    std::uint8_t colour2[4];
    /// Shapes: corner radius, border width, fill amount, softness. Text: pixels per atlas texel, outline.
    float params[4];
    /// Shape kind (0 box, 1 text, 2 + icon) and fill mode.
    std::uint8_t kind, fillMode, unused0, unused1;
};

/// A run of quads sharing a clip rectangle, drawn with one call.
struct UiBatch {
    UiRect clip;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

/// Turns a canvas's record into quads (four vertices each, in drawing order) and scissor batches. Text is
/// laid out here, baking any glyph the atlas does not have yet.
class UiGeometry {
public:
    enum : std::uint8_t { kKindBox = 0, kKindText = 1, kKindIconBase = 2 };

    void build(const UiCanvas& canvas, FontLibrary& fonts);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }

    /// Pen position (baseline, pixels) where each line of a text command starts; the layout text drawing
    /// uses, exposed so alignment can be checked without a GPU.
    static std::vector<glm::vec2> lineOrigins(const Font& font, std::string_view utf8, const UiRect& box,
                                              const TextStyle& style, std::vector<TextLine>& lines);

private:
    void addShape(const UiCommand& c);
    void addText(const UiCommand& c, std::string_view utf8, FontLibrary& fonts);
    void beginQuad(const UiRect& clip);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
};

}  // namespace gb
