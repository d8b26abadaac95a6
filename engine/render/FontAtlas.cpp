#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cstring>

namespace gb {

namespace {
constexpr int kMaxHeight = 4096;
}

FontAtlas::FontAtlas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

bool FontAtlas::reserve(int w, int h, int& x, int& y) {
    if (w + 2 > width_) return false;
    if (penX_ + w + 1 > width_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    while (penY_ + h + 1 > height_) {
        if (height_ * 2 > kMaxHeight) return false;
        // Growing keeps every texel where it was, because glyph positions are stored in texels.
        height_ *= 2;
        pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
    }
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const AtlasGlyph& FontAtlas::glyph(const Font& font, int fontSlot, int glyphIndex) {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(fontSlot) << 32) | static_cast<std::uint32_t>(glyphIndex);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    AtlasGlyph g;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&font.info(), font.unitScale(kBaseSize), glyphIndex, kPadding,
                          static_cast<unsigned char>(kEdgeValue), kStepsPerTexel, &w, &h, &xoff, &yoff);
    // Blank glyphs (space) have no bitmap; a glyph that finds no room is drawn as nothing rather than
    // garbage.
    if (sdf && reserve(w, h, g.x, g.y)) {
        for (int row = 0; row < h; ++row)
            std::memcpy(&pixels_[static_cast<std::size_t>(g.y + row) * width_ + g.x], sdf + row * w,
                        static_cast<std::size_t>(w));
        g.width = w;
        g.height = h;
        g.offsetX = static_cast<float>(xoff);
        g.offsetY = static_cast<float>(yoff);
        ++revision_;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace gb
