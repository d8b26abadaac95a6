#pragma once

#include "engine/render/Font.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace gb {

/// Where a glyph sits in the atlas, in texels, and how its bitmap sits relative to the pen at kBaseSize.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    /// Offset of the bitmap's top-left corner from the pen on the baseline (y down), at kBaseSize.
    float offsetX = 0.0f, offsetY = 0.0f;
};

/// Signed-distance glyphs of every font in one single-channel texture, baked on first use. One bake serves
/// all sizes: the distance field is scaled, so large titles stay sharp and small labels stay smooth.
class FontAtlas {
public:
    /// Em size the glyphs are baked at.
    static constexpr float kBaseSize = 48.0f;
    /// Texels of distance field around each glyph: the widest outline a text can have at kBaseSize.
    static constexpr int kPadding = 8;
    /// Field value on the glyph's edge, and field steps per texel of distance.
    static constexpr int kEdgeValue = 128;
    static constexpr float kStepsPerTexel = 16.0f;

    explicit FontAtlas(int width = 1024, int height = 512);

    /// The glyph of `font` (which the caller numbers with `fontSlot`), baked now if it is new.
    const AtlasGlyph& glyph(const Font& font, int fontSlot, int glyphIndex);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return texels(); }
    /// Changes whenever pixels change, so a texture knows to upload again.
    std::uint64_t revision() const { return revision_; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    /// Whether the glyph is in the atlas already (baked or taken from a cache).
    bool has(int fontSlot, int glyphIndex) const;

    /// Raises whenever the stored layout of `encode` changes, so older cache files are baked again.
    static constexpr std::uint32_t kFormatVersion = 1;
    /// The atlas as the bytes of a cache file: its settings, `fontsFingerprint` (of the fonts it was baked
    /// from), every glyph's place, the texels and a checksum of all of it.
    std::vector<std::uint8_t> encode(std::uint64_t fontsFingerprint) const;
    /// Takes every glyph from bytes `encode` wrote. False with the reason, and the atlas left as it was, when
    /// they are cut short or damaged, or were written by another format, with other settings or for other
    /// fonts: such a file is baked again rather than trusted.
    bool decode(const std::vector<std::uint8_t>& bytes, std::uint64_t fontsFingerprint, std::string& why);
    /// A 64-bit fingerprint of bytes, cheap enough for a font file at every start.
    static std::uint64_t fingerprint(const std::uint8_t* data, std::size_t size,
                                     std::uint64_t seed = 0x9e3779b97f4a7c15ULL);

private:
    bool reserve(int w, int h, int& x, int& y);
    /// The texels, made (all clear) when first needed: a headless run measures text and never draws it.
    std::vector<std::uint8_t>& texels() const;

    int width_, height_;
    mutable std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::uint64_t revision_ = 1;
};

}  // namespace gb
