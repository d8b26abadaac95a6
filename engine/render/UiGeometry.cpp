/*
 * Converts the canvas's commands, in order, into four vertices per quad and groups consecutive
 * quads with equal clips into batches. Shapes become one quad carrying the measurements needed to
 * evaluate their outline, and text becomes one quad for each glyph with a visible image. Both
 * paths call beginQuad first and then push exactly four vertices, which keeps batch offsets and
 * counts in step with the vertex list.
 */
#include "engine/render/UiGeometry.h"

#include "engine/render/Utf8.h"

#include <cmath>

namespace gb {
namespace {

// Clamping keeps out-of-range channels from wrapping in the byte, and rounding maps 0.5 to 128
// instead of truncating it to 127.
void packColour(const glm::vec4& c, std::uint8_t out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

bool sameClip(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Call this before pushing the quad's vertices: firstQuad is taken from the vertices already
// stored, so 12 of them make the new batch start at quad 3. Only the last batch is compared,
// because merging with an earlier one would change the drawing order.
void UiGeometry::beginQuad(const UiRect& clip) {
    if (batches_.empty() || !sameClip(batches_.back().clip, clip)) {
        UiBatch batch;
        batch.clip = clip;
        batch.firstQuad = static_cast<std::uint32_t>(vertices_.size() / 4);
        batches_.push_back(batch);
    }
    ++batches_.back().quadCount;
}

void UiGeometry::build(const UiCanvas& canvas, FontLibrary& fonts) {
    vertices_.clear();
    batches_.clear();
    for (const UiCommand& c : canvas.commands()) {
        if (c.kind == UiCommand::Kind::Text)
            addText(c, canvas.textOf(c), fonts);
        else
            addShape(c);
    }
}

void UiGeometry::addShape(const UiCommand& c) {
    beginQuad(c.clip);
    // The quad reaches a pixel past the shape (plus any blur) so the antialiased edge is never cut.
    const float grow = 1.0f + c.box.softness;
    const glm::vec2 centre = c.rect.centre();
    const glm::vec2 half = c.rect.size() * 0.5f;
    const glm::vec2 outer = half + glm::vec2(grow);
    // Corners run top left, top right, bottom left, bottom right, as y grows down. Glyph quads use
    // the same order, so both kinds can share one index pattern.
    const float sx[4] = {-1, 1, -1, 1}, sy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        UiVertex v{};
        v.localX = sx[k] * outer.x;
        v.localY = sy[k] * outer.y;
        v.x = centre.x + v.localX;
        v.y = centre.y + v.localY;
        v.halfX = half.x;
        v.halfY = half.y;
        // The gradient spans the shape itself; the grown margin keeps the edge colours.
        const float t = std::clamp((v.localY + half.y) / std::max(2.0f * half.y, 1e-3f), 0.0f, 1.0f);
        packColour(glm::mix(c.box.colour, *c.box.bottomColour, t), v.colour);
        packColour(c.box.borderColour, v.colour2);
        v.params[0] = c.box.radius;
        v.params[1] = c.box.borderWidth;
        v.params[2] = c.box.fillAmount;
        v.params[3] = c.box.softness;
        // The icon's position in UiIcon is part of the shader's input: Star, at 1, becomes kind 3.
        // Reordering the enum changes which icon is drawn.
        v.kind = static_cast<std::uint8_t>(c.kind == UiCommand::Kind::Icon
                                               ? kKindIconBase + static_cast<int>(c.icon)
                                               : static_cast<int>(kKindBox));
        v.fillMode = static_cast<std::uint8_t>(c.box.fill);
        vertices_.push_back(v);
    }
}

// Expects the box and style already in pixels, as the canvas records them. The line ranges are
// returned through `lines` so that addText walks the same breaks that were used for alignment.
std::vector<glm::vec2> UiGeometry::lineOrigins(const Font& font, std::string_view utf8, const UiRect& box,
                                               const TextStyle& style, std::vector<TextLine>& lines) {
    lines = font.breakLines(utf8, style.size, style.wrap ? box.width : 0.0f);
    const float ascent = font.ascent(style.size);
    const float lineBox = ascent + font.descent(style.size);
    const float advance = font.lineHeight(style.size) * style.lineSpacing;
    const float blockHeight = lineBox + advance * static_cast<float>(lines.size() - 1);
    float top = box.y;
    switch (style.valign) {
        case TextVAlign::Top:
            break;
        case TextVAlign::Middle:
            // A block taller than the box gives a negative offset and sticks out equally above and
            // below. With y = 100, height 50 and a block of 30, the top is 110.
            top = box.y + (box.height - blockHeight) * 0.5f;
            break;
        case TextVAlign::Bottom:
            top = box.bottom() - blockHeight;
            break;
        case TextVAlign::Baseline:
            // The ascent is added back for each baseline below, which leaves the first one at
            // box.y.
            top = box.y - ascent;
            break;
    }
    std::vector<glm::vec2> origins;
    origins.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = box.x;
        if (style.align == TextAlign::Centre) x = box.x + (box.width - lines[i].width) * 0.5f;
        if (style.align == TextAlign::Right) x = box.right() - lines[i].width;
        // Whole-pixel baselines keep horizontal strokes crisp.
        origins.push_back({std::round(x), std::round(top + ascent + advance * static_cast<float>(i))});
    }
    return origins;
}

void UiGeometry::addText(const UiCommand& c, std::string_view utf8, FontLibrary& fonts) {
    const Font* font = fonts.font(c.text.weight);
    if (!font) return;
    // The slot tells the atlas which font a glyph index belongs to. Comparing fonts rather than
    // weights lets a weight that resolves to the regular font share its slot.
    const int slot = font == fonts.font(FontWeight::Regular) ? 0 : 1;
    std::vector<TextLine> lines;
    const std::vector<glm::vec2> origins = lineOrigins(*font, utf8, c.rect, c.text, lines);
    // Atlas images have one base size, so k scales their texel offsets and sizes to pixels.
    // Kerning and advances are requested at the final size and need no such factor.
    const float k = c.text.size / FontAtlas::kBaseSize;
    std::uint8_t colour[4], outline[4];
    packColour(c.text.colour, colour);
    packColour(c.text.outlineColour, outline);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float penX = origins[li].x;
        const float baseline = origins[li].y;
        // No glyph precedes the first one on a line, so kerning never reaches across a line break.
        int previous = -1;
        for (std::size_t pos = lines[li].begin; pos < lines[li].end;) {
            // Decoding moves `pos` forward, which is why the loop header has no increment.
            const int glyph = font->glyphIndex(utf8::next(utf8, pos));
            if (previous >= 0) penX += font->kerning(previous, glyph, c.text.size);
            previous = glyph;
            const AtlasGlyph& g = fonts.atlas().glyph(*font, slot, glyph);
            // A glyph without an image, such as a space, emits no quad but still advances the pen
            // below.
            if (g.width > 0) {
                beginQuad(c.clip);
                const float x0 = penX + g.offsetX * k, y0 = baseline + g.offsetY * k;
                const float x1 = x0 + static_cast<float>(g.width) * k,
                            y1 = y0 + static_cast<float>(g.height) * k;
                const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
                const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
                for (int q = 0; q < 4; ++q) {
                    UiVertex v{};
                    v.x = xs[q];
                    v.y = ys[q];
                    // Texture coordinates stay in texels here and are not divided by the atlas
                    // size.
                    v.localX = static_cast<float>(g.x) + us[q] * static_cast<float>(g.width);
                    v.localY = static_cast<float>(g.y) + vs[q] * static_cast<float>(g.height);
                    std::copy(colour, colour + 4, v.colour);
                    std::copy(outline, outline + 4, v.colour2);
                    v.params[0] = k;
                    v.params[1] = c.text.outlineWidth;
                    v.kind = kKindText;
                    vertices_.push_back(v);
                }
            }
            penX += font->advance(glyph, c.text.size);
        }
    }
}

}  // namespace gb
