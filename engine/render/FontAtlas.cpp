/*
 * Packs signed distance field glyphs into one single-channel image and saves or restores that
 * image with its glyph table. glyph() answers from the table or builds the glyph, asks reserve()
 * for a place and copies it in. encode() writes the packing position along with the texels, so
 * packing can go on after decode(). decode() changes no member until its checks have passed, so a
 * refused file leaves the atlas as it was. Both glyph() and decode() raise the revision when the
 * image changes.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cstring>

namespace gb {

namespace {
constexpr int kMaxHeight = 4096;
constexpr char kMagic[8] = {'G', 'B', 'G', 'L', 'Y', 'P', 'H', 'S'};
// A glyph's record: its key, its rectangle and its offsets.
constexpr std::size_t kGlyphRecordBytes = 8 + 4 * 4 + 2 * 4;

// Appends values as they lie in memory, in the machine's byte order, so T must be a plain type
// without pointers.
class ByteWriter {
public:
    template <typename T>
    void put(T value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    std::vector<std::uint8_t> bytes;
};

// Reads fields in order; once one runs past the end every later read fails too, so callers check once.
class ByteReader {
public:
    ByteReader(const std::vector<std::uint8_t>& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    template <typename T>
    T get() {
        T value{};
        // at_ never passes end_, so this subtraction cannot wrap round. A failed read gives a zero
        // value and leaves the position alone.
        if (ok_ && end_ - at_ >= sizeof(T)) {
            std::memcpy(&value, bytes_.data() + at_, sizeof(T));
            at_ += sizeof(T);
        } else {
            ok_ = false;
        }
        return value;
    }
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }
    std::size_t left() const { return end_ - at_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
    h ^= word * 0x87c37b91114253d5ULL;
    // A multiplication carries changes only towards the higher bits; the rotation brings those
    // back down for the next one.
    h = (h << 31) | (h >> 33);
    return h * 0x4cf5ad432745937fULL + 0x52dce729ULL;
}
}  // namespace

std::uint64_t FontAtlas::fingerprint(const std::uint8_t* data, std::size_t size, std::uint64_t seed) {
    // The size takes part because the tail is padded with zeros: the bytes 1, 2, 3 and 1, 2, 3, 0
    // give the same tail word.
    std::uint64_t h = seed ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = mix(h, word);
    }
    std::uint64_t tail = 0;
    // Gathers the 0 to 7 bytes left over, the first one lowest: 01 02 03 becomes 0x030201.
    for (std::size_t k = 0; i + k < size; ++k) tail |= static_cast<std::uint64_t>(data[i + k]) << (8 * k);
    h = mix(h, tail);
    // Every input bit reaches every output bit.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

FontAtlas::FontAtlas(int width, int height) : width_(width), height_(height) {}

std::vector<std::uint8_t>& FontAtlas::texels() const {
    // The image is allocated on first use, not in the constructor; once it has its full size this
    // does nothing.
    pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
    return pixels_;
}

// Fills rows from left to right with a one-texel gap between glyphs, which keeps neighbours from
// bleeding into each other when sampled. In an atlas 512 wide, a glyph 20 wide at pen 500 would
// need 521, so it opens a new row below the tallest glyph of the current one.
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
        // The width stays fixed, so a texel's offset y * width + x stays the same and the new rows
        // are simply added at the end.
        pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
    }
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const AtlasGlyph& FontAtlas::glyph(const Font& font, int fontSlot, int glyphIndex) {
    // The slot takes the high half and the glyph index the low half, so equal indices in two fonts
    // stay apart. The caller has to use one slot per font.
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
        // Fetched after reserve(), which may have made the image taller.
        std::vector<std::uint8_t>& pixels = texels();
        for (int row = 0; row < h; ++row)
            std::memcpy(&pixels[static_cast<std::size_t>(g.y + row) * width_ + g.x], sdf + row * w,
                        static_cast<std::size_t>(w));
        g.width = w;
        g.height = h;
        g.offsetX = static_cast<float>(xoff);
        g.offsetY = static_cast<float>(yoff);
        ++revision_;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    // Empty results are stored too, so a blank glyph, or one without room, is not built again on
    // each call. The reference survives later insertions, but not a successful decode(), which
    // replaces the table.
    return glyphs_.emplace(key, g).first->second;
}

// Tells only whether glyph() or a loaded file has an entry; a glyph stored as blank counts too,
// and nothing is built here.
bool FontAtlas::has(int fontSlot, int glyphIndex) const {
    return glyphs_.count((static_cast<std::uint64_t>(fontSlot) << 32) |
                         static_cast<std::uint32_t>(glyphIndex)) > 0;
}

std::vector<std::uint8_t> FontAtlas::encode(std::uint64_t fontsFingerprint) const {
    ByteWriter out;
    const std::vector<std::uint8_t>& pixels = texels();
    // 128 covers the fixed fields and the checksum, which take 68 bytes together.
    out.bytes.reserve(128 + glyphs_.size() * kGlyphRecordBytes + pixels.size());
    for (char c : kMagic) out.put(c);
    // From here the order and the width of each field must match the reads in decode().
    out.put(kFormatVersion);
    out.put(kBaseSize);
    out.put(static_cast<std::int32_t>(kPadding));
    out.put(static_cast<std::int32_t>(kEdgeValue));
    out.put(kStepsPerTexel);
    out.put(fontsFingerprint);
    out.put(static_cast<std::int32_t>(width_));
    out.put(static_cast<std::int32_t>(height_));
    out.put(static_cast<std::int32_t>(penX_));
    out.put(static_cast<std::int32_t>(penY_));
    out.put(static_cast<std::int32_t>(rowHeight_));
    out.put(static_cast<std::uint32_t>(glyphs_.size()));
    for (const auto& [key, g] : glyphs_) {
        out.put(key);
        for (int v : {g.x, g.y, g.width, g.height}) out.put(static_cast<std::int32_t>(v));
        out.put(g.offsetX);
        out.put(g.offsetY);
    }
    out.bytes.insert(out.bytes.end(), pixels.begin(), pixels.end());
    // The checksum covers every byte before it, so it has to be written last.
    out.put(fingerprint(out.bytes.data(), out.bytes.size()));
    return std::move(out.bytes);
}

bool FontAtlas::decode(const std::vector<std::uint8_t>& bytes, std::uint64_t fontsFingerprint,
                       std::string& why) {
    if (bytes.size() < sizeof(kMagic) + sizeof(std::uint64_t)) {
        why = "the file is cut short";
        return false;
    }
    // The reader stops short of the closing checksum, so that is never taken for texels.
    ByteReader in(bytes, bytes.size() - sizeof(std::uint64_t));
    for (char c : kMagic)
        if (in.get<char>() != c) {
            why = "the file is not a glyph atlas";
            return false;
        }
    // Checked before the checksum, so a file in another format is reported as such and not as
    // damaged.
    if (in.get<std::uint32_t>() != kFormatVersion) {
        why = "the file was written by another version of the game";
        return false;
    }
    const bool sameSettings = in.get<float>() == kBaseSize && in.get<std::int32_t>() == kPadding &&
                              in.get<std::int32_t>() == kEdgeValue && in.get<float>() == kStepsPerTexel;
    const std::uint64_t fonts = in.get<std::uint64_t>();
    const int width = in.get<std::int32_t>(), height = in.get<std::int32_t>();
    const int penX = in.get<std::int32_t>(), penY = in.get<std::int32_t>(),
              rowHeight = in.get<std::int32_t>();
    const std::uint32_t count = in.get<std::uint32_t>();
    if (!in.ok()) {
        why = "the file is cut short";
        return false;
    }
    std::uint64_t sum = 0;
    // Copied out because the checksum may start at an offset that is not aligned for a 64-bit
    // read.
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof(sum), sizeof(sum));
    if (sum != fingerprint(bytes.data(), bytes.size() - sizeof(sum))) {
        why = "the file is damaged (its checksum does not match)";
        return false;
    }
    // The width must match because it never changes after construction; the height may differ,
    // since an atlas grows.
    if (!sameSettings || width != width_) {
        why = "the file was baked with other atlas settings";
        return false;
    }
    if (fonts != fontsFingerprint) {
        why = "the file was baked from other fonts";
        return false;
    }
    // The count is limited by division first, so the product after it cannot overflow. Two glyphs
    // in a 64 by 64 atlas must leave exactly 2 * 32 + 4096 = 4160 bytes.
    if (height < 1 || height > kMaxHeight || penX < 1 || penX > width || penY < 1 || penY > height ||
        rowHeight < 0 || penY + rowHeight > height || count > in.left() / kGlyphRecordBytes ||
        in.left() != count * kGlyphRecordBytes + static_cast<std::size_t>(width) * height) {
        why = "the file's layout does not add up";
        return false;
    }
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
    glyphs.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto key = in.get<std::uint64_t>();
        AtlasGlyph g;
        g.x = in.get<std::int32_t>();
        g.y = in.get<std::int32_t>();
        g.width = in.get<std::int32_t>();
        g.height = in.get<std::int32_t>();
        g.offsetX = in.get<float>();
        g.offsetY = in.get<float>();
        // Subtracting the glyph's size avoids a sum that could overflow: in a width of 512, a
        // glyph 40 wide may start at 472 at most. A key that appears twice is refused here as
        // well.
        if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x > width - g.width ||
            g.y > height - g.height || !glyphs.emplace(key, g).second) {
            why = "a glyph of the file lies outside the atlas";
            return false;
        }
    }
    // The reader now stands just after the last glyph record, and the layout check has shown that
    // exactly the texels remain.
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(in.at());
    pixels_.assign(first, first + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(width) * height));
    height_ = height;
    penX_ = penX;
    penY_ = penY;
    rowHeight_ = rowHeight;
    glyphs_ = std::move(glyphs);
    ++revision_;
    return true;
}

}  // namespace gb
