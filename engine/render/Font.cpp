/*
 * Loads a TrueType font and measures and wraps text with it. load() maps the file or, failing
 * that, reads it and goes through fromBytes(); both ways end in open(), which checks the data and
 * stores the vertical metrics per em. Measuring runs from breakLines() and lineWidth() through
 * widthOf() to the cached glyph, advance and kerning lookups. Those caches are filled inside const
 * methods, so one Font must not be measured from two threads at once.
 */
#include "engine/render/Font.h"

#include "engine/render/Utf8.h"

#include <fstream>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace gb {

namespace {

/// The whole file read into memory, for systems without file mapping and for files that cannot be mapped.
bool readWhole(std::ifstream& in, std::streamoff size, std::vector<unsigned char>& bytes) {
    bytes.resize(static_cast<std::size_t>(size));
    // The caller opened the stream at its end to learn the size, so reading has to go back to the
    // start.
    in.seekg(0);
    return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

#ifndef __EMSCRIPTEN__
/// The file mapped read-only, or empty when it cannot be.
std::shared_ptr<const unsigned char> mapWhole(const std::filesystem::path& file, std::size_t size) {
    // mmap refuses a length of zero; an empty file goes on to the plain read and is turned down in
    // open().
    if (size == 0) return nullptr;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return nullptr;
    // The mapping outlives the closed descriptor. The deleter carries the size because munmap
    // needs the length as well as the address.
    return {static_cast<const unsigned char*>(at),
            [size](const unsigned char* p) { ::munmap(const_cast<unsigned char*>(p), size); }};
}
#endif

}  // namespace

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open font file " + file.string() + " (is the content directory in place?)";
        return nullptr;
    }
    const std::streamoff size = in.tellg();
    // Checked before any memory is taken for the file; tellg gives -1 when it cannot tell the
    // position.
    if (size < 0 || size > kMaxFileBytes) {
        error = "font file " + file.string() + " is not a plain file of at most 64 MB";
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    if (auto mapped = mapWhole(file, static_cast<std::size_t>(size))) {
        std::unique_ptr<Font> font(new Font());
        font->mapped_ = std::move(mapped);
        font->bytes_ = {font->mapped_.get(), static_cast<std::size_t>(size)};
        return open(std::move(font), file.string(), error);
    }
#endif
    // One read of the whole file: a font is most of a megabyte, and taking it a character at a time was a
    // noticeable part of the game's start.
    std::vector<unsigned char> bytes;
    if (!readWhole(in, size, bytes)) {
        error = "cannot read font file " + file.string();
        return nullptr;
    }
    return fromBytes(std::move(bytes), file.string(), error);
}

std::unique_ptr<Font> Font::fromBytes(std::vector<unsigned char> bytes, std::string name,
                                      std::string& error) {
    std::unique_ptr<Font> font(new Font());
    font->owned_ = std::move(bytes);
    // bytes_ only views owned_, and the stb info keeps a pointer into the same bytes, so owned_
    // must not change after this.
    font->bytes_ = font->owned_;
    return open(std::move(font), std::move(name), error);
}

std::unique_ptr<Font> Font::open(std::unique_ptr<Font> font, std::string name, std::string& error) {
    font->name_ = std::move(name);
    // Index 0 takes the first font when the file is a collection. Empty data is caught first,
    // since stb would read from it.
    const int offset = font->bytes_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_, font->bytes_.data(), offset)) {
        error = "font " + font->name_ + " is not a TrueType font stb_truetype can read";
        return nullptr;
    }
    // The scale for a 1-pixel em is one over the units per em; inverting and rounding recovers the
    // whole number, such as 2048 from 1/2048.
    font->unitsPerEm_ = static_cast<int>(1.0f / stbtt_ScaleForMappingEmToPixels(&font->info_, 1.0f) + 0.5f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info_, &ascent, &descent, &gap);
    const float perEm = 1.0f / static_cast<float>(font->unitsPerEm_);
    font->ascent_ = static_cast<float>(ascent) * perEm;
    // stb reports the descent as negative below the baseline; the sign is turned so that
    // lineHeight() can add it.
    font->descent_ = static_cast<float>(-descent) * perEm;
    font->lineGap_ = static_cast<float>(gap) * perEm;
    return font;
}

int Font::glyphIndex(char32_t codepoint) const {
    auto it = glyphOf_.find(codepoint);
    if (it != glyphOf_.end()) return it->second;
    int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint));
    if (glyph == 0 && codepoint != U'?') glyph = stbtt_FindGlyphIndex(&info_, '?');
    glyphOf_.emplace(codepoint, glyph);
    return glyph;
}

float Font::advance(int glyph, float size) const {
    auto it = advanceOf_.find(glyph);
    if (it == advanceOf_.end()) {
        int adv = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info_, glyph, &adv, &bearing);
        // Kept per em, so one entry serves every size: 1024 units of 2048 are stored as 0.5 and
        // give 16 pixels at size 32.
        it = advanceOf_.emplace(glyph, static_cast<float>(adv) / static_cast<float>(unitsPerEm_)).first;
    }
    return it->second * size;
}

float Font::kerning(int left, int right, float size) const {
    // The pair is ordered, left glyph in the high half and right in the low half, so AV and VA
    // have separate entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | static_cast<std::uint32_t>(right);
    auto it = kernOf_.find(key);
    if (it == kernOf_.end()) {
        const int units = stbtt_GetGlyphKernAdvance(&info_, left, right);
        it = kernOf_.emplace(key, static_cast<float>(units) / static_cast<float>(unitsPerEm_)).first;
    }
    return it->second * size;
}

float Font::widthOf(std::string_view text, std::size_t begin, std::size_t end, float size) const {
    float width = 0.0f;
    // No glyph comes before the first, so a range starts without kerning; each wrapped line is
    // therefore measured on its own.
    int previous = -1;
    for (std::size_t pos = begin; pos < end;) {
        const int glyph = glyphIndex(utf8::next(text, pos));
        if (previous >= 0) width += kerning(previous, glyph, size);
        width += advance(glyph, size);
        previous = glyph;
    }
    return width;
}

float Font::lineWidth(std::string_view text, float size) const {
    const std::size_t end = text.find('\n');
    return widthOf(text, 0, end == std::string_view::npos ? text.size() : end, size);
}

std::vector<TextLine> Font::breakLines(std::string_view text, float size, float maxWidth) const {
    std::vector<TextLine> lines;
    std::size_t paragraph = 0;
    while (true) {
        // An empty text still gives one empty line, and a '\n' at the very end gives an empty last
        // line.
        std::size_t stop = text.find('\n', paragraph);
        if (stop == std::string_view::npos) stop = text.size();
        if (maxWidth <= 0.0f) {
            lines.push_back({paragraph, stop, widthOf(text, paragraph, stop, size)});
        } else {
            // Greedy wrapping: keep adding words while the line fits.
            std::size_t lineStart = paragraph;
            while (true) {
                std::size_t lineEnd = lineStart;  // end of the last word that fits
                std::size_t scan = lineStart;
                while (scan < stop) {
                    std::size_t wordEnd = text.find(' ', scan);
                    if (wordEnd == std::string_view::npos || wordEnd > stop) wordEnd = stop;
                    // A first word that is too wide leaves the line empty; it is cut below.
                    if (widthOf(text, lineStart, wordEnd, size) > maxWidth) break;
                    lineEnd = wordEnd;
                    scan = wordEnd < stop ? wordEnd + 1 : stop;
                }
                if (lineEnd == lineStart && lineStart < stop) {
                    // Not even one word fits: cut it at the last letter that fits (at least one letter).
                    std::size_t pos = lineStart;
                    // Taking one letter without measuring it makes every pass move forward, even
                    // when the width is narrower than a letter. With 10-pixel letters and a width
                    // of 30, "abcdefg" becomes "abc", "def" and "g".
                    utf8::next(text, pos);
                    lineEnd = pos;
                    while (pos < stop) {
                        std::size_t after = pos;
                        utf8::next(text, after);
                        if (text[pos] == ' ' || widthOf(text, lineStart, after, size) > maxWidth) break;
                        lineEnd = pos = after;
                    }
                }
                lines.push_back({lineStart, lineEnd, widthOf(text, lineStart, lineEnd, size)});
                // The next line starts at its first character that is not a space; if only spaces
                // remain, the paragraph ends without another line.
                lineStart = lineEnd;
                while (lineStart < stop && text[lineStart] == ' ') ++lineStart;
                if (lineStart >= stop) break;
            }
        }
        if (stop >= text.size()) break;
        paragraph = stop + 1;
    }
    return lines;
}

}  // namespace gb
