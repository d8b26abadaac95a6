/*
 * Lays out the texts of the end panels and compares every letter with the font's own tables.
 * fromTheTables() reads glyph numbers, advances and kerning directly through stb_truetype, and
 * expectWhole() walks a pen along those values beside the vertices that UiCanvas and UiGeometry
 * produce. The tests repeat this on a new atlas, on a well-filled one and over changing sizes. One
 * FontLibrary serves the whole suite, so its atlas and remembered metrics carry over from test to
 * test.
 */
#include "engine/render/FontLibrary.h"
#include "engine/render/UiCanvas.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gb {
namespace {

// The end panels of the fight (scenes/FightHud.cpp): a bold title at 88 units, a regular line at 38 units,
// in boxes of 960 x 110 and 900 x 56 units, on screens scaled from 1920 x 1080.
struct PanelText {
    const char* text;
    FontWeight weight;
    // Size and box are in interface units, which expectWhole() multiplies by pixels per unit: 88
    // units at 1280 / 1920 become about 58.67 pixels.
    float size;
    float boxWidth, boxHeight;
};

const PanelText kPanelTexts[] = {
    {"VICTORY!", FontWeight::Bold, 88.0f, 960.0f, 110.0f},
    {"Every enemy is scrap.", FontWeight::Regular, 38.0f, 900.0f, 56.0f},
    {"ROBOT DESTROYED", FontWeight::Bold, 88.0f, 960.0f, 110.0f},
    {"Your robot fell apart.", FontWeight::Regular, 38.0f, 900.0f, 56.0f},
    {"OUT OF ENERGY", FontWeight::Bold, 88.0f, 960.0f, 110.0f},
    {"The battery ran flat.", FontWeight::Regular, 38.0f, 900.0f, 56.0f},
};

/// Glyph number, advance and kerning with the glyph before, straight from stb_truetype's tables, past every
/// cache of Font.
struct TableGlyph {
    char32_t letter;
    int glyph;
    float advance, kerning;
};

std::vector<TableGlyph> fromTheTables(const Font& font, std::string_view text, float size) {
    const stbtt_fontinfo& info = font.info();
    const int fallback = stbtt_FindGlyphIndex(&info, '?');
    std::vector<TableGlyph> glyphs;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t letter = utf8::next(text, pos);
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(letter));
        // Glyph 0 is the TrueType entry for a missing character; a question mark stands in for it.
        if (glyph == 0) glyph = fallback;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        // Kerning belongs to a pair, so the first glyph has none and later ones look back at the
        // glyph before. The tables use font units, which unitScale() turns into pixels for this
        // size.
        const int kern = glyphs.empty() ? 0 : stbtt_GetGlyphKernAdvance(&info, glyphs.back().glyph, glyph);
        glyphs.push_back({letter, glyph, static_cast<float>(advance) * font.unitScale(size),
                          static_cast<float>(kern) * font.unitScale(size)});
    }
    return glyphs;
}

float widthFromTheFont(const Font& font, std::string_view text, float size) {
    float width = 0.0f;
    for (const TableGlyph& g : fromTheTables(font, text, size)) width += g.kerning + g.advance;
    return width;
}

class PanelTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(fonts_->ok()) << fonts_->error(); }

    /// Lays out and draws one centred text the way a panel label does, and checks it glyph by glyph: one
    /// quad for every letter, showing that letter's atlas entry where the pen stands, and a line as wide as
    /// the font's advances and kerning say.
    static void expectWhole(const PanelText& t, float pixelsPerUnit, const std::string& where) {
        // Stays in force until the function returns, so every failure below names the text and its
        // pixel size.
        SCOPED_TRACE(where + ": \"" + t.text + "\" at " + std::to_string(t.size * pixelsPerUnit) + " px");
        const Font& font = *fonts_->font(t.weight);
        // Has to be the slot that drawing uses for this weight, or the lookup below would find or
        // bake a different entry.
        const int slot = t.weight == FontWeight::Bold ? 1 : 0;
        TextStyle style;
        style.size = t.size * pixelsPerUnit;
        style.weight = t.weight;
        style.align = TextAlign::Centre;
        style.valign = TextVAlign::Middle;
        style.outlineWidth = 3.0f * pixelsPerUnit;
        // Kept away from the origin so that a position which ignores the box shows up as an error.
        const UiRect box{100.0f, 200.0f, t.boxWidth * pixelsPerUnit, t.boxHeight * pixelsPerUnit};
        UiCanvas canvas(*fonts_);
        canvas.begin({1920.0f, 1080.0f});
        canvas.text(t.text, box, style);
        UiGeometry geometry;
        geometry.build(canvas, *fonts_);

        const std::string_view text = t.text;
        const float expected = widthFromTheFont(font, text, style.size);
        // The font, the canvas and the line layout each report a width, and all three must match
        // the sum from the tables.
        EXPECT_NEAR(font.lineWidth(text, style.size), expected, 1e-3f);
        EXPECT_NEAR(canvas.measureText(text, style).x, expected, 1e-3f);
        std::vector<TextLine> lines;
        const std::vector<glm::vec2> origins = UiGeometry::lineOrigins(font, text, box, style, lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].width, expected, 1e-3f);
        // The start is rounded to a whole pixel, hence the tolerance of 1. A text 500 wide in a
        // box 960 wide at x 100 starts at 100 + 230 = 330.
        EXPECT_NEAR(origins[0].x, std::round(box.x + (box.width - expected) * 0.5f), 1.0f)
            << "centred on all of it";

        const FontAtlas& atlas = fonts_->atlas();
        const std::vector<UiVertex>& v = geometry.vertices();
        // Atlas glyphs are baked at kBaseSize, so k turns their texels into pixels at the size
        // drawn.
        const float k = style.size / FontAtlas::kBaseSize;
        float pen = origins[0].x;
        std::size_t quad = 0;
        for (const TableGlyph& table : fromTheTables(font, text, style.size)) {
            const std::string name(1, static_cast<char>(table.letter));
            EXPECT_EQ(font.glyphIndex(table.letter), table.glyph) << "'" << name << "' maps to another glyph";
            // Kerning moves the pen before the glyph is placed, and the advance moves it
            // afterwards. Doing both at once would shift each kerned letter.
            pen += table.kerning;
            // A space moves the pen but has no quad, so quad counts only the letters that can be
            // seen.
            if (table.letter != U' ') {
                const AtlasGlyph g = fonts_->atlas().glyph(font, slot, table.glyph);
                EXPECT_GT(g.width, 0) << "'" << name << "' has no atlas entry";
                EXPECT_GT(g.height, 0) << "'" << name << "' has no atlas entry";
                EXPECT_LE(g.x + g.width, atlas.width());
                EXPECT_LE(g.y + g.height, atlas.height());
                // An entry of the right size could still be blank, so count the texels that reach
                // the edge value.
                int ink = 0;
                for (int y = g.y; y < g.y + g.height; ++y)
                    for (int x = g.x; x < g.x + g.width; ++x)
                        ink += atlas.pixels()[static_cast<std::size_t>(y) * atlas.width() + x] >=
                               FontAtlas::kEdgeValue;
                EXPECT_GT(ink, 0) << "'" << name << "' is blank in the atlas";
                ASSERT_LT(quad * 4 + 3, v.size()) << "no quad for '" << name << "'";
                // Each letter takes four vertices: the first is the top left corner and the fourth
                // the bottom right. For text, localX and localY hold positions in the atlas, which
                // shows which glyph the quad displays.
                const UiVertex& corner = v[quad * 4];
                const UiVertex& far = v[quad * 4 + 3];
                EXPECT_EQ(corner.kind, UiGeometry::kKindText);
                EXPECT_FLOAT_EQ(corner.localX, static_cast<float>(g.x))
                    << "'" << name << "' shows another glyph";
                EXPECT_FLOAT_EQ(corner.localY, static_cast<float>(g.y))
                    << "'" << name << "' shows another glyph";
                EXPECT_FLOAT_EQ(far.localX, static_cast<float>(g.x + g.width));
                EXPECT_FLOAT_EQ(far.localY, static_cast<float>(g.y + g.height));
                EXPECT_NEAR(corner.x, pen + g.offsetX * k, 1e-3f)
                    << "'" << name << "' is not where the pen is";
                EXPECT_NEAR(far.x - corner.x, static_cast<float>(g.width) * k, 1e-3f);
                EXPECT_NEAR(far.y - corner.y, static_cast<float>(g.height) * k, 1e-3f);
                ++quad;
            }
            pen += table.advance;
        }
        // "OUT OF ENERGY" has 11 letters besides its spaces and so needs exactly 44 vertices.
        EXPECT_EQ(quad * 4, v.size()) << "a quad for every letter and no more";
        EXPECT_NEAR(pen - origins[0].x, expected, 1e-3f);
    }

    static FontLibrary* fonts_;
};

FontLibrary* PanelTextTest::fonts_ = nullptr;

TEST_F(PanelTextTest, EveryLetterOfTheEndPanelsIsLaidOutAndDrawn) {
    // 1920 x 1080 and 1280 x 720 windows.
    for (const float ppu : {1.0f, 1280.0f / 1920.0f})
        for (const PanelText& t : kPanelTexts) expectWhole(t, ppu, "first draw");
}

TEST_F(PanelTextTest, LettersSurviveAnOpeningPanelAndEverythingDrawnBefore) {
    // A fight's interface first: every letter of both weights at the HUD's sizes, so the atlas holds far
    // more than the panel's letters.
    std::string everyLetter;
    // The printable ASCII range, 95 characters with the space.
    for (char c = ' '; c <= '~'; ++c) everyLetter += c;
    for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold})
        for (const float size : {14.0f, 22.5f, 40.0f, 56.0f, 88.0f, 130.0f}) {
            UiCanvas canvas(*fonts_);
            canvas.begin({1920.0f, 1080.0f});
            TextStyle style;
            style.size = size;
            style.weight = weight;
            canvas.text(everyLetter, UiRect{0, 0, 1920, 1080}, style);
            UiGeometry geometry;
            geometry.build(canvas, *fonts_);
        }
    for (const float ppu : {1.0f, 1280.0f / 1920.0f}) {
        // The card's "Open" clip: scale from 0.85 past 1 (OutBack) and back, one size per frame, then at
        // rest.
        for (int frame = 0; frame <= 40; ++frame) {
            // Goes from 0.85 at frame 0 to a peak near 1.02 at frame 14 and down to about 0.69 at
            // frame 40, so the text is laid out at a new size each frame.
            const float scale = 0.85f + 0.17f * std::sin(static_cast<float>(frame) * 0.11f);
            for (const PanelText& t : kPanelTexts)
                expectWhole(t, ppu * scale, "opening frame " + std::to_string(frame));
        }
        for (int frame = 0; frame < 5; ++frame)
            for (const PanelText& t : kPanelTexts)
                expectWhole(t, ppu, "at rest, frame " + std::to_string(frame));
    }
}

TEST_F(PanelTextTest, TheFontsRememberedMetricsMatchItsTables) {
    // Font keeps glyph numbers, advances and kerning it looked up; what it keeps must be what the font says.
    const std::string text = "Every enemy is scrap. VICTORY! ROBOT DESTROYED";
    for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        const Font& font = *fonts_->font(weight);
        // 25.3333 and 58.6667 are the 38 and 88 unit texts on a screen 1280 wide.
        for (const float size : {25.3333f, 38.0f, 58.6667f, 88.0f}) {
            // Repeated so that later rounds get their answer from remembered values, which must
            // equal those first looked up.
            for (int again = 0; again < 3; ++again)
                EXPECT_NEAR(font.lineWidth(text, size), widthFromTheFont(font, text, size), 1e-3f) << size;
        }
    }
}

}  // namespace
}  // namespace gb
