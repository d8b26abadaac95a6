/*
 * Checks how text is measured, broken into lines, placed in a box and turned into quads, using the
 * real fonts of a FontLibrary. TextWrapping and TextAlignment derive from TextLayout, so each of
 * the three suites loads its own library before its first test and deletes it after its last,
 * through one static pointer; this works because gtest runs suites one after another. Expected
 * values are mostly computed from the font's own metrics rather than written as literals, so the
 * tests pin relations, such as width being advances plus kerning, and not the numbers of one font
 * file.
 */
#include "engine/render/FontLibrary.h"
#include "engine/render/UiGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace gb {
namespace {

class TextLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    // A fatal failure here makes gtest skip the test body, so a failed font load is reported once
    // with its error and regular() is not used on it.
    void SetUp() override { ASSERT_TRUE(fonts_->ok()) << fonts_->error(); }
    const Font& regular() const { return *fonts_->font(FontWeight::Regular); }
    static FontLibrary* fonts_;
};

FontLibrary* TextLayout::fonts_ = nullptr;

TEST_F(TextLayout, WidthIsTheSumOfAdvancesAndKerning) {
    const Font& f = regular();
    const int a = f.glyphIndex(U'A'), v = f.glyphIndex(U'V');
    // Kerning counts once, between the two glyphs, and the last glyph contributes its full
    // advance.
    const float expected = f.advance(a, 40.0f) + f.kerning(a, v, 40.0f) + f.advance(v, 40.0f);
    EXPECT_FLOAT_EQ(f.lineWidth("AV", 40.0f), expected);
    // DejaVu pulls A and V together; without kerning "AV" would be set too loose.
    EXPECT_LT(f.kerning(a, v, 40.0f), 0.0f);
    EXPECT_FLOAT_EQ(f.lineWidth("", 40.0f), 0.0f);
}

TEST_F(TextLayout, WidthGrowsLinearlyWithSize) {
    const Font& f = regular();
    // Doubling the size must double the width; the small tolerance only absorbs float rounding in
    // the sum.
    EXPECT_NEAR(f.lineWidth("Garage 42", 64.0f), 2.0f * f.lineWidth("Garage 42", 32.0f), 1e-3f);
    EXPECT_GT(f.lineWidth("WWW", 32.0f), f.lineWidth("iii", 32.0f));
}

TEST_F(TextLayout, BoldIsWiderThanRegular) {
    EXPECT_GT(fonts_->font(FontWeight::Bold)->lineWidth("Coins 1200", 32.0f),
              regular().lineWidth("Coins 1200", 32.0f));
}

TEST_F(TextLayout, MissingGlyphsFallBackToAQuestionMark) {
    const Font& f = regular();
    // The first character lies in a private use plane and stands for one the font lacks. The ü
    // below must have a glyph of its own, so the fallback cannot be swallowing everything outside
    // ASCII.
    EXPECT_EQ(f.glyphIndex(U'\U0010FFFD'), f.glyphIndex(U'?'));
    EXPECT_NE(f.glyphIndex(U'\u00FC'), f.glyphIndex(U'?'));
}

struct WrapCase {
    const char* name;
    std::string text;
    // Lines are as wide as this text plus a hair; empty means no wrapping.
    std::string widestFit;
    std::vector<std::string> lines;
};

// gtest calls PrintTo when it shows a parameter, so messages carry the case name instead of a dump
// of the struct's bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class TextWrapping : public TextLayout, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrapping, BreaksWhereALineIsFull) {
    const WrapCase& c = GetParam();
    const float size = 20.0f;
    // Measuring a sample text ties the limit to the font instead of a pixel count. The extra 0.01
    // lets the sample itself fit despite rounding, and 0 is passed on as "do not wrap".
    const float maxWidth = c.widestFit.empty() ? 0.0f : regular().lineWidth(c.widestFit, size) + 0.01f;
    const std::vector<TextLine> lines = regular().breakLines(c.text, size, maxWidth);
    std::vector<std::string> got;
    for (const TextLine& l : lines) {
        // A line is a byte range of the original text with an exclusive end. Newlines and dropped
        // spaces fall between ranges, so they show up in no line.
        got.push_back(c.text.substr(l.begin, l.end - l.begin));
        if (maxWidth > 0.0f) {
            EXPECT_LE(l.width, maxWidth);
        }
        // The reported width must be that of the slice alone. For "one   two" broken after "one",
        // the three dropped spaces may not count towards it.
        EXPECT_NEAR(l.width, regular().lineWidth(got.back(), size), 1e-3f);
    }
    EXPECT_EQ(got, c.lines);
}

// Width alone decides a break: "one two thre" leaves room for all but the last letter, yet the
// whole of "three" moves down. A word is cut only when it exceeds a full line by itself, and then
// between characters: four two-byte letters at a width of two split at byte 4. Case names become
// part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapping,
    ::testing::Values(
        WrapCase{"noWrap", "one two three", "", {"one two three"}},
        WrapCase{"fitsExactly", "one two three", "one two three", {"one two three"}},
        WrapCase{"wrapsAtSpaces", "one two three", "one two", {"one two", "three"}},
        WrapCase{"wrapsJustBeforeTheNextWord", "one two three", "one two thre", {"one two", "three"}},
        WrapCase{"newlines", "one\ntwo\n\nthree", "", {"one", "two", "", "three"}},
        WrapCase{"newlineAndWrap", "one two\nthree four", "one two", {"one two", "three", "four"}},
        WrapCase{"longWordIsCut", "abcdefghij", "abcde", {"abcde", "fghij"}},
        WrapCase{"spacesAtBreakDropped", "one   two", "one", {"one", "two"}},
        WrapCase{"multibyteLettersStayWhole",
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC",
                 "\xC3\xBC\xC3\xBC",
                 {"\xC3\xBC\xC3\xBC", "\xC3\xBC\xC3\xBC"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

struct AlignCase {
    const char* name;
    TextAlign align;
    TextVAlign valign;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class TextAlignment : public TextLayout, public ::testing::WithParamInterface<AlignCase> {};

// The box spans x 100 to 700 and y 50 to 350, with its centre at (400, 200). Half a pixel of
// tolerance accepts origins that are rounded to whole pixels.
TEST_P(TextAlignment, PlacesTheBlockInItsBox) {
    const Font& f = regular();
    TextStyle style;
    style.size = 30.0f;
    style.align = GetParam().align;
    style.valign = GetParam().valign;
    const UiRect box{100.0f, 50.0f, 600.0f, 300.0f};
    const std::string text = "Fight\nWin coins";
    std::vector<TextLine> lines;
    // The call also fills `lines`, whose widths are needed to find the right edge of each line. An
    // origin is the left end of a baseline, not the top corner of the line.
    const std::vector<glm::vec2> origins = UiGeometry::lineOrigins(f, text, box, style, lines);
    ASSERT_EQ(origins.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const float left = origins[i].x, right = left + lines[i].width;
        switch (style.align) {
            case TextAlign::Left:
                EXPECT_NEAR(left, box.x, 0.5f);
                break;
            case TextAlign::Centre:
                EXPECT_NEAR((left + right) * 0.5f, box.centre().x, 0.5f);
                break;
            case TextAlign::Right:
                EXPECT_NEAR(right, box.right(), 0.5f);
                break;
        }
    }
    EXPECT_NEAR(origins[1].y - origins[0].y, f.lineHeight(30.0f), 0.5f + 1e-3f);
    // The block reaches from the first baseline minus the ascent to the last baseline plus the
    // descent, so the descent counts as a positive length.
    const float top = origins[0].y - f.ascent(30.0f);
    const float bottom = origins[1].y + f.descent(30.0f);
    switch (style.valign) {
        case TextVAlign::Top:
            EXPECT_NEAR(top, box.y, 0.5f);
            break;
        case TextVAlign::Middle:
            EXPECT_NEAR((top + bottom) * 0.5f, box.centre().y, 0.5f);
            break;
        case TextVAlign::Bottom:
            EXPECT_NEAR(bottom, box.bottom(), 0.5f);
            break;
        // Here the first baseline lies on the top edge of the box, and the box height plays no
        // part.
        case TextVAlign::Baseline:
            EXPECT_NEAR(origins[0].y, box.y, 0.5f);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlignment,
    ::testing::Values(AlignCase{"leftTop", TextAlign::Left, TextVAlign::Top},
                      AlignCase{"centreMiddle", TextAlign::Centre, TextVAlign::Middle},
                      AlignCase{"rightBottom", TextAlign::Right, TextVAlign::Bottom},
                      AlignCase{"centreBaseline", TextAlign::Centre, TextVAlign::Baseline}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST_F(TextLayout, GlyphQuadsFollowThePenAndShareOneAtlas) {
    UiCanvas canvas(*fonts_);
    canvas.begin({800, 600});
    TextStyle style;
    style.size = 48.0f;
    canvas.text("Hi", glm::vec2(10.0f, 10.0f), style);
    UiGeometry geometry;
    geometry.build(canvas, *fonts_);
    // Each glyph is one quad of four vertices, so vertices 0 to 3 belong to 'H' and 4 to 7 to 'i'.
    ASSERT_EQ(geometry.quadCount(), 2u);
    const std::vector<UiVertex>& v = geometry.vertices();
    // 'i' starts after 'H' has advanced the pen; both sit on the same baseline band.
    EXPECT_GT(v[4].x, v[0].x + 0.5f * regular().advance(regular().glyphIndex(U'H'), 48.0f));
    // These bounds take y = 10 as the top of the line, which puts the baseline near 10 plus the
    // ascent: the quad must start above it and reach well down towards it.
    EXPECT_LT(v[0].y, 10.0f + regular().ascent(48.0f));
    EXPECT_GT(v[2].y, 10.0f + 0.5f * regular().ascent(48.0f));
    EXPECT_EQ(v[0].kind, UiGeometry::kKindText);
    // A lower bound, because the atlas belongs to the shared library and may hold glyphs from
    // earlier tests.
    EXPECT_GE(fonts_->atlas().glyphCount(), 2u);
}

}  // namespace
}  // namespace gb
