/*
 * Checks how drawing calls become commands and how commands become vertices. The canvas applies
 * its stacks of transforms, clips and opacities at the moment of each call, so a command already
 * holds final pixels, clip and colours, and popping a stack affects only later calls. UiGeometry
 * then builds four vertices per quad in submission order. The fonts are shared by the suite, while
 * every test gets a new canvas that begins at 1280 by 720.
 */
#include "engine/render/UiCanvas.h"
#include "engine/render/UiGeometry.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

class UiCanvasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override { canvas_.begin({1280, 720}); }
    static FontLibrary* fonts_;
    UiCanvas canvas_{*fonts_};
};

FontLibrary* UiCanvasTest::fonts_ = nullptr;

void expectRect(const UiRect& got, const UiRect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

TEST_F(UiCanvasTest, ReferenceTransformMapsUnitsToPixels) {
    // 1920 × 1080 reference units on a 1280 × 720 target: two thirds of a pixel per unit.
    canvas_.pushTransform(1280.0f / 1920.0f);
    // At two thirds, position (960, 540) becomes (640, 360) and size 300 by 150 becomes 200 by
    // 100. The radius of 30 and border of 6 scale along, to 20 and 4.
    canvas_.roundedRect({960, 540, 300, 150}, 30, {1, 1, 1, 1}, 6);
    canvas_.popTransform();
    // Drawn after the pop, so it must come out unscaled.
    canvas_.rect({10, 10, 20, 20}, {1, 0, 0, 1});
    ASSERT_EQ(canvas_.commands().size(), 2u);
    const UiCommand& c = canvas_.commands()[0];
    expectRect(c.rect, {640, 360, 200, 100});
    EXPECT_FLOAT_EQ(c.box.radius, 20.0f);
    EXPECT_FLOAT_EQ(c.box.borderWidth, 4.0f);
    expectRect(canvas_.commands()[1].rect, {10, 10, 20, 20});
}

TEST_F(UiCanvasTest, ScaleAboutAPivotKeepsThePivotStill) {
    // Each point moves to pivot + (point - pivot) * 0.5: x 400 becomes 500 - 50 = 450, y 200
    // becomes 300 - 50 = 250, and the size halves.
    canvas_.pushScaleAbout({500, 300}, 0.5f);
    canvas_.rect({400, 200, 200, 200}, {1, 1, 1, 1});
    canvas_.popTransform();
    expectRect(canvas_.commands()[0].rect, {450, 250, 100, 100});
    EXPECT_EQ(canvas_.toPixels({5, 5}), glm::vec2(5, 5));
}

TEST_F(UiCanvasTest, ClipsIntersectAndHiddenDrawingsAreDropped) {
    canvas_.pushClip({100, 100, 400, 400});
    // The first clip covers x 100 to 500 and y 100 to 500, this one x 300 to 700 and y 0 to 250.
    // They share x 300 to 500 and y 100 to 250, which is the rectangle {300, 100, 200, 150}
    // expected below.
    canvas_.pushClip({300, 0, 400, 250});
    canvas_.rect({310, 110, 10, 10}, {1, 1, 1, 1});
    canvas_.rect({0, 0, 50, 50}, {1, 1, 1, 1});  // outside both clips
    canvas_.popClip();
    // Lies outside the shared area but inside the first clip, so it survives only if the pop
    // restored that clip.
    canvas_.rect({120, 400, 10, 10}, {1, 1, 1, 1});
    canvas_.popClip();
    ASSERT_EQ(canvas_.commands().size(), 2u);
    expectRect(canvas_.commands()[0].clip, {300, 100, 200, 150});
    expectRect(canvas_.commands()[1].clip, {100, 100, 400, 400});
}

TEST_F(UiCanvasTest, OpacityMultipliesEveryColourAndZeroDrawsNothing) {
    // Nested opacities multiply to 0.25, which turns the fill's alpha of 0.8 into 0.2 and the
    // border's alpha of 1 into 0.25.
    canvas_.pushOpacity(0.5f);
    canvas_.pushOpacity(0.5f);
    BoxStyle style;
    style.colour = {1, 1, 1, 0.8f};
    style.borderColour = {0, 0, 0, 1};
    style.borderWidth = 2;
    canvas_.box({0, 0, 10, 10}, style);
    canvas_.popOpacity();
    // Zero on top of the remaining 0.5 is still zero, and the canvas records no command at all for
    // the rectangle.
    canvas_.pushOpacity(0.0f);
    canvas_.rect({0, 0, 10, 10}, {1, 1, 1, 1});
    canvas_.popOpacity();
    canvas_.popOpacity();
    ASSERT_EQ(canvas_.commands().size(), 1u);
    EXPECT_FLOAT_EQ(canvas_.commands()[0].box.colour.a, 0.2f);
    EXPECT_FLOAT_EQ(canvas_.commands()[0].box.borderColour.a, 0.25f);
}

TEST_F(UiCanvasTest, EmptyFillsDrawNothingButBatteryChargeIsNotACrop) {
    BoxStyle empty;
    empty.fill = FillMode::Radial;
    empty.fillAmount = 0.0f;
    canvas_.box({0, 0, 10, 10}, empty);
    // For the battery the amount is its charge, not the part of the picture to show. The command
    // is kept with its fill mode set to None, and the charge of 0 travels on in fillAmount.
    canvas_.icon(UiIcon::Battery, {0, 0, 40, 20}, {1, 1, 0, 1}, FillMode::Horizontal, 0.0f);
    ASSERT_EQ(canvas_.commands().size(), 1u);
    EXPECT_EQ(canvas_.commands()[0].box.fill, FillMode::None);
    EXPECT_FLOAT_EQ(canvas_.commands()[0].box.fillAmount, 0.0f);
}

TEST_F(UiCanvasTest, IconsAreSquareAndCentredInTheirRectangle) {
    // The side is the shorter one, 80, and the spare width is split evenly: x = 100 + (200 - 80) /
    // 2 = 160. The circle below gets side 30 and therefore radius 15.
    canvas_.icon(UiIcon::Star, {100, 100, 200, 80}, {1, 1, 0, 1});
    canvas_.icon(UiIcon::Circle, {0, 0, 30, 60}, {1, 1, 1, 1});
    expectRect(canvas_.commands()[0].rect, {160, 100, 80, 80});
    // A circle is a fully rounded box.
    EXPECT_EQ(canvas_.commands()[1].kind, UiCommand::Kind::Box);
    EXPECT_FLOAT_EQ(canvas_.commands()[1].box.radius, 15.0f);
}

TEST_F(UiCanvasTest, MeasuringIgnoresTheTransformAndMatchesTheFont) {
    TextStyle style;
    style.size = 40.0f;
    const glm::vec2 plain = canvas_.measureText("Garage", style);
    canvas_.pushTransform(0.5f);
    // Sizes are given in the caller's units, so a layout may measure under any transform without
    // scaling the result back.
    EXPECT_EQ(canvas_.measureText("Garage", style), plain);
    canvas_.popTransform();
    const Font& f = *fonts_->font(FontWeight::Regular);
    EXPECT_FLOAT_EQ(plain.x, f.lineWidth("Garage", 40.0f));
    EXPECT_FLOAT_EQ(plain.y, f.ascent(40.0f) + f.descent(40.0f));
    // One line is ascent plus descent high; a further line adds one line height.
    const glm::vec2 two = canvas_.measureText("a\nb", style);
    EXPECT_FLOAT_EQ(two.y, plain.y + f.lineHeight(40.0f));
}

TEST_F(UiCanvasTest, GeometryKeepsSubmissionOrderAndSplitsBatchesOnClipChanges) {
    canvas_.rect({0, 0, 10, 10}, {1, 0, 0, 1});
    // The clip exists only around the icon, so three quads need three batches even though the
    // outer two share the same clip. Merging those two would draw the second one before the icon.
    canvas_.pushClip({0, 0, 100, 100});
    canvas_.icon(UiIcon::Heart, {0, 0, 10, 10}, {1, 0, 0, 1});
    canvas_.popClip();
    canvas_.rect({20, 0, 10, 10}, {0, 0, 1, 1});
    UiGeometry geometry;
    geometry.build(canvas_, *fonts_);
    ASSERT_EQ(geometry.quadCount(), 3u);
    ASSERT_EQ(geometry.batches().size(), 3u);
    EXPECT_EQ(geometry.vertices()[0].colour[0], 255);
    // An icon is told apart by its vertex kind, the base plus the value of its enumerator. Vertex
    // 4 is the first one of the second quad.
    EXPECT_EQ(geometry.vertices()[4].kind, UiGeometry::kKindIconBase + static_cast<int>(UiIcon::Heart));
    EXPECT_EQ(geometry.vertices()[8].colour[2], 255);
    // Quads reach one pixel past the shape so its antialiased edge is whole.
    EXPECT_FLOAT_EQ(geometry.vertices()[0].x, -1.0f);
    EXPECT_FLOAT_EQ(geometry.vertices()[3].x, 11.0f);
}

TEST_F(UiCanvasTest, GradientRunsFromTopToBottomColour) {
    BoxStyle style;
    style.colour = {1, 1, 1, 1};
    style.bottomColour = glm::vec4(0, 0, 0, 1);
    canvas_.box({0, 0, 100, 100}, style);
    UiGeometry geometry;
    geometry.build(canvas_, *fonts_);
    // The grown margin extrapolates nothing: top corners keep the top colour, bottom ones the bottom colour.
    EXPECT_EQ(geometry.vertices()[0].colour[0], 255);
    // Vertex 0 is a top corner and vertex 2 a bottom one. Their channels must be exactly 255 and
    // 0, although both lie a pixel outside the box.
    EXPECT_EQ(geometry.vertices()[2].colour[0], 0);
}

}  // namespace
}  // namespace gb
