#pragma once

#include <stb_truetype.h>

#include <cstdint>
#include <filesystem>
#include <ios>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gb {

/// One line of laid-out text: the byte range of the source string it shows and its width.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
};

/// A TrueType font's metrics, read with stb_truetype and no graphics at all, so text measures the same with
/// or without a GPU. Sizes are em sizes in pixels (a 32 px font has a 32 px em square).
class Font {
public:
    /// Reads a .ttf file; empty with `error` set when the file is missing or not a font.
    static std::unique_ptr<Font> load(const std::filesystem::path& file, std::string& error);
    /// Takes font bytes already in memory (the name is for messages only).
    static std::unique_ptr<Font> fromBytes(std::vector<unsigned char> bytes, std::string name,
                                           std::string& error);

    /// The largest font file read; anything bigger is damage, not a font.
    static constexpr std::streamoff kMaxFileBytes = 64LL << 20;

    const std::string& name() const { return name_; }
    /// The font file as it was read.
    std::span<const unsigned char> bytes() const { return bytes_; }
    /// Distance from the baseline up to the top of the line box.
    float ascent(float size) const { return ascent_ * size; }
    /// Distance from the baseline down to the bottom of the line box (positive).
    float descent(float size) const { return descent_ * size; }
    /// Baseline-to-baseline distance of single-spaced lines.
    float lineHeight(float size) const { return (ascent_ + descent_ + lineGap_) * size; }

    /// Glyph index for a code point, falling back to '?' when the font lacks it (0 if it lacks that too).
    int glyphIndex(char32_t codepoint) const;
    /// Horizontal advance of a glyph at `size`.
    float advance(int glyph, float size) const;
    /// Kerning adjustment between two glyphs at `size` (usually zero or negative).
    float kerning(int left, int right, float size) const;
    /// Width of one line (stops at the first line break).
    float lineWidth(std::string_view utf8, float size) const;
    /// Splits text at '\n' and, when maxWidth > 0, wraps at spaces (a word wider than the line is cut
    /// between letters). Spaces where a line wraps belong to no line.
    std::vector<TextLine> breakLines(std::string_view utf8, float size, float maxWidth = 0.0f) const;

    const stbtt_fontinfo& info() const { return info_; }
    /// Scale from font units to pixels at `size`.
    float unitScale(float size) const {
        return unitsPerEm_ > 0 ? size / static_cast<float>(unitsPerEm_) : 0.0f;
    }

private:
    Font() = default;
    /// Reads the metrics of the bytes `font` holds; empty with `error` set when they are not a font.
    static std::unique_ptr<Font> open(std::unique_ptr<Font> font, std::string name, std::string& error);
    float widthOf(std::string_view utf8, std::size_t begin, std::size_t end, float size) const;

    std::string name_;
    // A font read from disk is mapped rather than copied: measuring text reads a few of its tables, so a
    // headless start never brings in the outlines it does not draw. Bytes handed in are kept in `owned_`.
    std::vector<unsigned char> owned_;
    std::shared_ptr<const unsigned char> mapped_;
    std::span<const unsigned char> bytes_;
    stbtt_fontinfo info_{};
    int unitsPerEm_ = 0;
    // Metrics per em, so every size is one multiplication away.
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    // stb looks glyphs and kerning up in the font's tables on every call; text is measured every frame, so
    // answers are kept.
    mutable std::unordered_map<char32_t, int> glyphOf_;
    mutable std::unordered_map<int, float> advanceOf_;
    mutable std::unordered_map<std::uint64_t, float> kernOf_;
};

}  // namespace gb
