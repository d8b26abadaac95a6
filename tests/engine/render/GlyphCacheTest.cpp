/*
 * Checks that glyphs baked into a font atlas survive being saved to a file and loaded by another
 * FontLibrary, and that a file which does not fit is refused with a reason. The fixture bakes a
 * sample and saves it before each test; the tests then load, extend, damage or replace that file.
 * loadAtlasCache comes before saveAtlasCache even when there is nothing to load, since only the
 * load is given a path. Separate tests cover when an atlas gets its texels and how font files are
 * read.
 */
#include "engine/render/FontLibrary.h"
#include "engine/render/Utf8.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using gb::FontAtlas;
using gb::FontLibrary;
using gb::FontWeight;

// Letters of both weights, with kerning pairs, digits, accents and a code point the fonts lack.
constexpr const char* kSample = "Gearbrawl AVATAR 0123456789 Ünïcödé ?!\xe2\x98\x83";

// Asking the atlas for a glyph bakes it if it is not there yet, so the returned entries can be
// ignored. Slot 0 stands for the regular font and slot 1 for the bold one, and lookups elsewhere
// must use the same numbers.
void drawSample(FontLibrary& fonts) {
    for (int slot = 0; slot < 2; ++slot) {
        const gb::Font& font = *fonts.font(slot == 0 ? FontWeight::Regular : FontWeight::Bold);
        const std::string_view text(kSample);
        // The loop has no step of its own because next() moves pos past the whole code point,
        // which may take several bytes.
        for (std::size_t pos = 0; pos < text.size();)
            fonts.atlas().glyph(font, slot, font.glyphIndex(gb::utf8::next(text, pos)));
    }
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, so a shortened file keeps no tail of the old one.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The texels of one glyph's rectangle, row by row.
std::vector<std::uint8_t> texelsOf(const FontAtlas& atlas, const gb::AtlasGlyph& g) {
    std::vector<std::uint8_t> texels;
    for (int row = 0; row < g.height; ++row) {
        // The atlas has one byte per texel, stored row by row. In an atlas 100 wide, row 1 of a
        // glyph at x 5, y 2 starts at (2 + 1) * 100 + 5 = 305.
        const auto* first = atlas.pixels().data() + static_cast<std::size_t>(g.y + row) * atlas.width() + g.x;
        texels.insert(texels.end(), first, first + g.width);
    }
    return texels;
}

// A cache written by a run that baked the sample.
class GlyphCacheTest : public ::testing::Test {
protected:
    // The first load has to fail, as no file exists, but it tells the library where a later save
    // goes. Baking then leaves the file behind the atlas until the save brings them level.
    void SetUp() override {
        ASSERT_TRUE(baked_.ok()) << baked_.error();
        std::string why;
        EXPECT_FALSE(baked_.loadAtlasCache(file_, why)) << "no file yet";
        drawSample(baked_);
        ASSERT_TRUE(baked_.atlasCacheBehind());
        ASSERT_TRUE(baked_.saveAtlasCache(why)) << why;
        ASSERT_FALSE(baked_.atlasCacheBehind());
    }

    gb::test::TempDir dir_;
    // Must stay below dir_: members are initialised in the order they are declared, and this one
    // uses the folder's path.
    std::filesystem::path file_ = dir_.path() / "glyph-atlas.bin";
    FontLibrary baked_;
};

TEST_F(GlyphCacheTest, ACachedAtlasHasTheSameGlyphsAndTexelsAsAFreshBake) {
    FontLibrary cached;
    std::string why;
    ASSERT_TRUE(cached.loadAtlasCache(file_, why)) << why;
    ASSERT_EQ(cached.atlas().glyphCount(), baked_.atlas().glyphCount());
    // Taken before any glyph is looked up. Baking changes the revision, so an equal value at the
    // end shows that every glyph came from the file.
    const std::uint64_t revision = cached.atlas().revision();
    for (int slot = 0; slot < 2; ++slot) {
        const gb::Font& font = *cached.font(slot == 0 ? FontWeight::Regular : FontWeight::Bold);
        const std::string_view text(kSample);
        for (std::size_t pos = 0; pos < text.size();) {
            const int index = font.glyphIndex(gb::utf8::next(text, pos));
            // Has to come before glyph(), which would bake a missing entry and hide the gap.
            ASSERT_TRUE(cached.atlas().has(slot, index));
            const gb::AtlasGlyph& want = baked_.atlas().glyph(font, slot, index);
            const gb::AtlasGlyph& got = cached.atlas().glyph(font, slot, index);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
            EXPECT_EQ(got.offsetX, want.offsetX);
            EXPECT_EQ(got.offsetY, want.offsetY);
            // Compares the rectangles' contents, wherever each atlas has put them.
            EXPECT_EQ(texelsOf(cached.atlas(), got), texelsOf(baked_.atlas(), want)) << "glyph " << index;
        }
    }
    EXPECT_EQ(cached.atlas().revision(), revision) << "a cached glyph was baked again";
    EXPECT_FALSE(cached.atlasCacheBehind());
}

TEST_F(GlyphCacheTest, GlyphsBakedAfterTheCacheAreAddedToItAndKeepTheirPlaces) {
    FontLibrary second;
    std::string why;
    ASSERT_TRUE(second.loadAtlasCache(file_, why)) << why;
    const gb::Font& font = *second.font(FontWeight::Regular);
    // Kept by value, so baking another glyph cannot change what is compared later.
    const gb::AtlasGlyph before = second.atlas().glyph(font, 0, font.glyphIndex(U'G'));
    // The sample has no ß, so this bakes exactly one new glyph and puts the atlas ahead of its
    // file.
    second.atlas().glyph(font, 0, font.glyphIndex(U'\u00df'));
    ASSERT_TRUE(second.atlasCacheBehind());
    ASSERT_TRUE(second.saveAtlasCache(why)) << why;

    FontLibrary third;
    ASSERT_TRUE(third.loadAtlasCache(file_, why)) << why;
    // The library of the fixture still holds just the sample, which makes the expected count one
    // more than its own.
    EXPECT_EQ(third.atlas().glyphCount(), baked_.atlas().glyphCount() + 1);
    EXPECT_TRUE(third.atlas().has(0, font.glyphIndex(U'\u00df')));
    const gb::AtlasGlyph after = third.atlas().glyph(font, 0, font.glyphIndex(U'G'));
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

// One way to spoil a good cache file: apply edits the bytes in place, and reason is a piece of
// text that the refusal must contain.
struct Damage {
    const char* name;
    const char* reason;
    std::function<void(std::vector<std::uint8_t>&)> apply;
};
// gtest finds this by argument-dependent lookup and shows the name instead of the raw bytes of the
// struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// Puts a field back with a checksum that matches, so only the field itself can give the file away.
void rewriteAt(std::vector<std::uint8_t>& bytes, std::size_t offset, const void* value, std::size_t size) {
    // The field has to be written before the sum is taken. The last 8 bytes hold the sum of
    // everything ahead of them, so they are left out of it, and the field must end before they
    // begin. With a stale sum the file would be refused as damaged and the check of the field
    // never tested.
    std::memcpy(bytes.data() + offset, value, size);
    const std::uint64_t sum = FontAtlas::fingerprint(bytes.data(), bytes.size() - 8);
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
}

// Field offsets of the file: magic (8), version (4), base size, padding, edge, steps (4 each), fonts (8),
// width, height, pen x and y, row height (4 each), glyph count (4), then the glyphs (a key of 8, then x).
const Damage kDamages[] = {
    {"empty", "cut short", [](auto& b) { b.clear(); }},
    {"cut in half", "damaged", [](auto& b) { b.resize(b.size() / 2); }},
    {"cut after the header", "cut short", [](auto& b) { b.resize(60); }},
    {"one texel changed", "damaged", [](auto& b) { b[b.size() - 100] ^= 0x40; }},
    {"not an atlas", "not a glyph atlas", [](auto& b) { b[0] = 'X'; }},
    {"another format version", "another version",
     [](auto& b) {
         const std::uint32_t version = FontAtlas::kFormatVersion + 1;
         rewriteAt(b, 8, &version, 4);
     }},
    {"another base size", "other atlas settings",
     [](auto& b) {
         // Doubling gives a different size whatever the base size is set to.
         const float size = FontAtlas::kBaseSize * 2.0f;
         rewriteAt(b, 12, &size, 4);
     }},
    {"other fonts", "other fonts",
     [](auto& b) {
         // Offset 28 follows the 8 byte magic, the 4 byte version and four settings of 4 bytes
         // each: 8 + 4 + 16.
         const std::uint64_t fonts = 12345;
         rewriteAt(b, 28, &fonts, 8);
     }},
    {"a glyph count beyond the file", "does not add up",
     [](auto& b) {
         // The count is at 56: the font value ends at 36, and five fields of 4 bytes follow it.
         // Over two billion glyphs cannot fit in the file, although the checksum is right.
         const std::uint32_t count = 0x7fffffff;
         rewriteAt(b, 56, &count, 4);
     }},
    {"a glyph outside the atlas", "outside the atlas",
     [](auto& b) {
         // The glyphs start at 60, after the count, and the first 8 bytes of a glyph are its key,
         // so this is the x of the first one.
         const std::int32_t x = 5000;
         rewriteAt(b, 60 + 8, &x, 4);
     }},
};

// Inherits the fixture's SetUp, so each kind of damage starts from a newly written good file.
class DamagedGlyphCacheTest : public GlyphCacheTest, public ::testing::WithParamInterface<Damage> {};

// Follows a spoiled file through a whole run: it is refused with the right reason, leaves no
// glyphs in the atlas, and is replaced when the sample is baked and saved again. A third library
// then has to load the new file and find the full number of glyphs.
TEST_P(DamagedGlyphCacheTest, IsRefusedAndBakedAgain) {
    std::vector<std::uint8_t> bytes = readBytes(file_);
    GetParam().apply(bytes);
    writeBytes(file_, bytes);

    FontLibrary fonts;
    std::string why;
    EXPECT_FALSE(fonts.loadAtlasCache(file_, why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_EQ(fonts.atlas().glyphCount(), 0u) << "nothing of a refused file is kept";
    drawSample(fonts);
    ASSERT_TRUE(fonts.saveAtlasCache(why)) << why;

    FontLibrary next;
    ASSERT_TRUE(next.loadAtlasCache(file_, why)) << "the file baked again is whole: " << why;
    EXPECT_EQ(next.atlas().glyphCount(), baked_.atlas().glyphCount());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedGlyphCacheTest, ::testing::ValuesIn(kDamages),
                         gb::test::PrintedName{});

TEST_F(GlyphCacheTest, FontsSwappedUnderTheCacheMakeItStale) {
    // The same two files under each other's names: every glyph would come from the wrong weight.
    gb::test::TempDir swapped;
    const auto fonts = FontLibrary::defaultDirectory();
    std::filesystem::copy_file(fonts / "DejaVuSans.ttf", swapped.path() / "DejaVuSans-Bold.ttf");
    std::filesystem::copy_file(fonts / "DejaVuSans-Bold.ttf", swapped.path() / "DejaVuSans.ttf");
    FontLibrary other(swapped.path());
    // Both names still lead to usable fonts, so the library opens normally. The refusal has to
    // come from what the fonts contain and not from their names.
    ASSERT_TRUE(other.ok());
    std::string why;
    EXPECT_FALSE(other.loadAtlasCache(file_, why));
    EXPECT_NE(why.find("other fonts"), std::string::npos) << why;
}

TEST_F(GlyphCacheTest, AFolderInTheCachesPlaceIsNeitherReadNorReplaced) {
    // SetUp has saved a file under this name, which must go before a folder can take its place.
    std::filesystem::remove(file_);
    std::filesystem::create_directory(file_);
    FontLibrary fonts;
    std::string why;
    EXPECT_FALSE(fonts.loadAtlasCache(file_, why));
    drawSample(fonts);
    EXPECT_FALSE(fonts.saveAtlasCache(why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(std::filesystem::is_directory(file_));
}

// An atlas keeps no texels until something needs them; whatever needs them first finds a whole, clear atlas.
TEST(FontAtlasTest, TexelsFirstNeededByABakeAnEncodeOrAnUploadAreWholeAndClear) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    const gb::Font& font = *fonts.font(FontWeight::Bold);
    // A temporary atlas supplies the dimensions; one byte per texel makes their product the
    // expected size.
    const std::size_t texels = static_cast<std::size_t>(FontAtlas().width()) * FontAtlas().height();

    FontAtlas uploaded;
    EXPECT_EQ(uploaded.pixels().size(), texels);
    EXPECT_TRUE(
        std::all_of(uploaded.pixels().begin(), uploaded.pixels().end(), [](auto t) { return t == 0; }));

    FontAtlas encoded, decoded;
    std::string why;
    // Encodes an atlas that nothing has drawn to yet. The same 7 is passed on both sides so that
    // the two agree, and the decoded atlas must still have its full size.
    ASSERT_TRUE(decoded.decode(encoded.encode(7), 7, why)) << why;
    EXPECT_EQ(decoded.pixels().size(), texels);

    FontAtlas baked;
    const gb::AtlasGlyph& g = baked.glyph(font, 1, font.glyphIndex(U'W'));
    ASSERT_GT(g.width, 0);
    EXPECT_EQ(baked.pixels().size(), texels);
    const auto glyph = texelsOf(baked, g);
    // Values above kEdgeValue lie inside the letter's outline, so finding one shows that the shape
    // was really drawn.
    EXPECT_TRUE(std::any_of(glyph.begin(), glyph.end(), [](auto t) { return t > FontAtlas::kEdgeValue; }));
    // Around the glyph the atlas is still clear.
    EXPECT_EQ(baked.pixels()[static_cast<std::size_t>(g.y + g.height + 2) * baked.width() + g.x], 0);
}

TEST(FontFileTest, IsReadWholeAsOnDisk) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const auto file = FontLibrary::defaultDirectory() / name;
        std::string why;
        const auto font = gb::Font::load(file, why);
        ASSERT_TRUE(font) << why;
        const std::vector<std::uint8_t> onDisk = readBytes(file);
        EXPECT_EQ(font->bytes().size(), std::filesystem::file_size(file));
        // The form of std::equal with four iterators also compares the lengths, so a file read
        // short fails here too.
        EXPECT_TRUE(std::equal(font->bytes().begin(), font->bytes().end(), onDisk.begin(), onDisk.end()))
            << name;
    }
}

TEST(FontFileTest, AnEmptyFileOrAFolderIsNoFont) {
    gb::test::TempDir dir;
    writeBytes(dir.path() / "empty.ttf", {});
    // An empty file, a folder and a path with nothing there must each give no font and a reason.
    for (const auto& file : {dir.path() / "empty.ttf", dir.path(), dir.path() / "missing.ttf"}) {
        std::string why;
        EXPECT_FALSE(gb::Font::load(file, why)) << file;
        EXPECT_FALSE(why.empty()) << file;
    }
}

}  // namespace
