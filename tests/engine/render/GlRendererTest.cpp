/*
 * Draws small scenes through a GL renderer on a hidden window, reads the frame back and checks
 * colours at chosen pixels. The showcase test opens its own 1280 x 720 context, while the
 * fixture's tests share one of 320 x 180. There, render() wraps a test's draw calls between
 * beginFrame and endFrame and returns the pixels, and pixelOf() projects a world point to the
 * pixel worth checking. Because the context outlives each test, SetUp puts the settings back and a
 * test that resizes must restore the size itself.
 */
#include "GlTestContext.h"

#include "engine/core/MathUtil.h"
#include "tests/engine/render/Showcase.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <set>

namespace gb {
namespace {

TEST(GlRendererShowcase, RendersALitPictureWithTheMarkerInPlace) {
    test::GlTestContext gl = test::GlTestContext::open(1280, 720);
    ASSERT_TRUE(gl.renderer) << gl.error;
    Renderer& r = *gl.renderer;
    test::drawShowcase(r, 2.0f);
    test::Picture picture;
    ASSERT_TRUE(picture.read(r));
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    const std::string file = ::testing::TempDir() + "gearbrawl_render_showcase.png";
    std::string error;
    EXPECT_TRUE(r.writePng(file, &error)) << error;

    // Each channel is cut to 5 bits, so near-equal shades count as one: pure red (255, 0, 0)
    // becomes 31 << 10 = 31744. Sampling every fourth pixel both ways gives 320 x 180 = 57600
    // samples, plenty to pass the limit of 400.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4) {
            const glm::ivec4 p = picture.at(x, y);
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    EXPECT_GT(colours.size(), 400u) << "a lit, shadowed scene has many shades; a blank one has a few";

    const UiRect marker = test::showcaseMarker(glm::vec2(r.size()));
    const glm::ivec4 inside =
        picture.at(static_cast<int>(marker.centre().x), static_cast<int>(marker.centre().y));
    EXPECT_EQ(inside, glm::ivec4(255, 0, 0, 255));
    // Four pixels left of the marker's edge at the same height. Together with the exact red at its
    // centre, this tells a marker in its place from a picture that is red all over.
    const glm::ivec4 outside =
        picture.at(static_cast<int>(marker.x) - 4, static_cast<int>(marker.centre().y));
    EXPECT_NE(outside, glm::ivec4(255, 0, 0, 255));
}

// Small pictures with one thing in them, on one shared context.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl_ = new test::GlTestContext(test::GlTestContext::open(320, 180)); }
    static void TearDownTestSuite() {
        delete gl_;
        gl_ = nullptr;
    }
    // Starts every test from default settings with a 1024 shadow map, so the test that turns
    // shadows off does not affect the next one. The fatal assertion stops the test body from
    // running when there is no renderer to use.
    void SetUp() override {
        ASSERT_TRUE(gl_->renderer) << gl_->error;
        RenderSettings settings;
        settings.shadowMapSize = 1024;
        gl_->renderer->setSettings(settings);
    }
    Renderer& r() { return *gl_->renderer; }

    // A camera at the origin looking down +Z, and a sky without a sun disc in view.
    static Camera straightAhead() {
        Camera c;
        c.position = glm::vec3(0);
        c.fovY = 60.0f;
        return c;
    }
    static Lighting plainLight() {
        Lighting l;
        l.sunDirection = {0.2f, -1.0f, 0.3f};
        l.fogEnd = 0.0f;
        return l;
    }
    // A black base leaves the emissive part to give the colour, so tests can expect nearly pure
    // channels whatever the sun does. Transparency goes through the alpha of the base colour.
    static Material glowing(glm::vec3 colour, float alpha = 1.0f) {
        Material m = Material::paint({0, 0, 0}, 1.0f);
        m.emissive = colour;
        m.emissiveStrength = 1.0f;
        m.baseColour.a = alpha;
        return m;
    }
    // A square of `size` at `position` whose visible side faces the camera at the origin (or away from it).
    static glm::mat4 wall(glm::vec3 position, float size, bool facingCamera = true) {
        // The factors apply from right to left: scale, turn, then move. The plane's visible side
        // is up (+Y), and turning it by -90° about X points it along -Z, back at the camera; +90°
        // points it away.
        return glm::translate(glm::mat4(1.0f), position) *
               glm::mat4_cast(math::angleAxis(facingCamera ? -90.0f : 90.0f, {1, 0, 0})) *
               glm::scale(glm::mat4(1.0f), glm::vec3(size));
    }
    // The picture is read only after endFrame, when the frame is complete. A failed read is
    // reported with EXPECT because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    test::Picture render(const std::function<void()>& draw, const Camera& camera = straightAhead(),
                         const Lighting& light = plainLight()) {
        r().beginFrame(camera, light);
        draw();
        r().endFrame();
        test::Picture p;
        EXPECT_TRUE(p.read(r()));
        return p;
    }
    // Uses the renderer's current size, so call it while that size is the one being drawn. A point
    // with no place on the screen fails the test and yields (0, 0), which keeps the caller
    // running.
    glm::ivec2 pixelOf(const Camera& camera, glm::vec3 world) {
        const auto p = camera.worldToScreen(world, glm::vec2(r().size()));
        EXPECT_TRUE(p);
        return p ? glm::ivec2(*p) : glm::ivec2(0);
    }

    // Static because gtest builds a new fixture object for every test, while the context has to
    // last for the whole suite.
    static test::GlTestContext* gl_;
};

test::GlTestContext* GlRendererTest::gl_ = nullptr;

TEST_F(GlRendererTest, ObjectsOnTheWorldsRightAppearOnThePicturesRight) {
    const Camera cam = straightAhead();
    const test::Picture p = render([&] {
        r().draw(r().box(), glm::translate(glm::mat4(1.0f), {2.0f, 0.0f, 6.0f}), glowing({1, 0, 0}));
    });
    const glm::ivec2 at = pixelOf(cam, {2.0f, 0.0f, 6.0f});
    // The point has to lie right of the centre, or the mirrored pixel would be on the wrong half.
    // Column 212, for example, mirrors to 319 - 212 = 107.
    ASSERT_GT(at.x, 160);
    const glm::ivec4 there = p.at(at.x, at.y);
    const glm::ivec4 mirror = p.at(320 - 1 - at.x, at.y);
    EXPECT_GT(there.r, 180);
    EXPECT_LT(there.g, 60);
    // The background can contain red of its own, so the check is on red in excess of blue and not
    // on red alone.
    EXPECT_LT(mirror.r - mirror.b, 40) << "the box must not appear mirrored on the left";
}

TEST_F(GlRendererTest, OnlyTheOutsideOfASurfaceIsDrawn) {
    // A frame with nothing drawn, under the same camera and light, gives the exact background
    // colour that the wall seen from behind must leave untouched.
    const test::Picture empty = render([] {});
    const test::Picture front = render([&] {
        r().draw(r().plane(), wall({0, 0, 5}, 4.0f), glowing({0, 1, 0}));
    });
    const test::Picture back = render([&] {
        r().draw(r().plane(), wall({0, 0, 5}, 4.0f, false), glowing({0, 1, 0}));
    });
    EXPECT_GT(front.at(160, 90).g, 200);
    EXPECT_LT(front.at(160, 90).r, 60);
    EXPECT_EQ(back.at(160, 90), empty.at(160, 90));
}

TEST_F(GlRendererTest, TransparentSurfacesBlendOverWhatIsBehindAndHideBehindWhatIsInFront) {
    const test::Picture p = render([&] {
        // On the left the half-transparent red wall stands in front of the opaque blue one; on the
        // right the depths are swapped. The line of sight through (1.5, 0, 5) reaches depth 6 at x
        // = 1.8, still within the red wall's 0.75 to 2.25, so red really is behind the pixel
        // tested there.
        r().draw(r().plane(), wall({-1.5f, 0, 6}, 3.0f), glowing({0, 0, 1}));
        r().draw(r().plane(), wall({-1.5f, 0, 5}, 1.5f), glowing({1, 0, 0}, 0.5f));
        r().draw(r().plane(), wall({1.5f, 0, 5}, 3.0f), glowing({0, 0, 1}));
        r().draw(r().plane(), wall({1.5f, 0, 6}, 1.5f), glowing({1, 0, 0}, 0.5f));
    });
    const Camera cam = straightAhead();
    const glm::ivec2 left = pixelOf(cam, {-1.5f, 0, 5});
    const glm::ivec2 right = pixelOf(cam, {1.5f, 0, 5});
    const glm::ivec4 blended = p.at(left.x, left.y);
    EXPECT_GT(blended.r, 100);
    EXPECT_GT(blended.b, 100);
    const glm::ivec4 hidden = p.at(right.x, right.y);
    EXPECT_LT(hidden.r, 40);
    EXPECT_GT(hidden.b, 180);
}

TEST_F(GlRendererTest, ABoxShadowsTheFloorOnlyWhenShadowsAreOn) {
    const Camera cam = Camera::lookingAt({0, 9, -7}, {1, 0, 0});
    Lighting light = plainLight();
    light.sunDirection = {1, -1, 0};
    light.shadowCentre = {0, 0, 0};
    light.shadowRadius = 8.0f;
    const auto scene = [&] {
        r().draw(r().plane(), glm::scale(glm::mat4(1.0f), {20, 1, 20}), Material::paint({0.8f, 0.8f, 0.8f}));
        r().draw(r().box(), glm::translate(glm::mat4(1.0f), {0, 2, 0}), Material::paint({0.8f, 0.2f, 0.2f}));
    };
    // With the sun at 45°, the shadow of a box 2 m up falls 2 m toward +X.
    const glm::ivec2 shade = pixelOf(cam, {2, 0, 0});
    // A floor point on the sunward side of the box, away from the shadow, as the reference for the
    // shaded one.
    const glm::ivec2 lit = pixelOf(cam, {-2, 0, 2});
    const test::Picture on = render(scene, cam, light);
    // The same scene is drawn again with only the shadow switch changed. The two floor points must
    // differ by more than 40 levels with shadows and by at most 12 without, so the difference can
    // be put down to the shadow.
    RenderSettings off = r().settings();
    off.shadows = false;
    r().setSettings(off);
    const test::Picture without = render(scene, cam, light);
    EXPECT_LT(on.at(shade.x, shade.y).g + 40, on.at(lit.x, lit.y).g);
    EXPECT_NEAR(without.at(shade.x, shade.y).g, without.at(lit.x, lit.y).g, 12);
}

TEST_F(GlRendererTest, FillsShowTheRightPartOfAShape) {
    const test::Picture p = render([&] {
        UiCanvas& ui = r().ui();
        // A black backdrop makes every unfilled pixel read as 0, so the checks below can be exact.
        ui.rect({0, 0, 320, 180}, {0, 0, 0, 1});
        BoxStyle bar;
        bar.colour = {1, 1, 1, 1};
        bar.fill = FillMode::Horizontal;
        bar.fillAmount = 0.5f;
        // Spans x 20 to 120, so half a fill ends at x = 70: column 40 is filled and column 100 is
        // not.
        ui.box({20, 20, 100, 40}, bar);
        bar.fill = FillMode::Vertical;
        bar.fillAmount = 0.25f;
        // Spans y 80 to 160, so a quarter fill covers the lowest 20 rows, from y = 140: row 150 is
        // filled and row 100 is not.
        ui.box({20, 80, 40, 80}, bar);
        bar.fill = FillMode::Radial;
        bar.fillAmount = 0.25f;
        // The centre is (240, 80). A quarter turn covers the upper right, where (270, 50) lies,
        // and leaves out the upper left and lower right points.
        ui.box({180, 20, 120, 120}, bar);
    });
    EXPECT_EQ(p.at(40, 40).r, 255);
    EXPECT_EQ(p.at(100, 40).r, 0);
    EXPECT_EQ(p.at(40, 150).r, 255);  // vertical fills grow from the bottom
    EXPECT_EQ(p.at(40, 100).r, 0);
    EXPECT_EQ(p.at(270, 50).r, 255);  // radial: a quarter clockwise from twelve o'clock
    EXPECT_EQ(p.at(210, 50).r, 0);
    EXPECT_EQ(p.at(270, 110).r, 0);
}

TEST_F(GlRendererTest, RoundedCornersBordersAndTextReachThePicture) {
    const test::Picture p = render([&] {
        UiCanvas& ui = r().ui();
        ui.rect({0, 0, 320, 180}, {0, 0, 0, 1});
        // The corner's arc is centred on (50, 50) with radius 30. Pixel (22, 22) is about 39.6
        // away from it, hence outside the shape, while (80, 23) is 3 pixels below the top edge and
        // so within the 6 pixel border.
        ui.roundedRect({20, 20, 120, 80}, 30, {0, 0, 1, 1}, 6, {1, 1, 0, 1});
        TextStyle style;
        style.size = 40;
        style.colour = {1, 1, 1, 1};
        style.weight = FontWeight::Bold;
        ui.text("HI", glm::vec2(180, 40), style);
    });
    EXPECT_EQ(p.at(80, 60), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(p.at(22, 22).b, 0) << "the rounded corner leaves the square's corner empty";
    const glm::ivec4 border = p.at(80, 23);
    EXPECT_GT(border.r, 200);
    EXPECT_GT(border.g, 200);
    // Counts bright pixels in an 80 x 50 area from the text's origin. Of its 4000 pixels, more
    // than 200 and fewer than 3500 must be lit, which rules out both missing text and a solid
    // block.
    int lit = 0;
    for (int y = 40; y < 90; ++y)
        for (int x = 180; x < 260; ++x) lit += p.at(x, y).r > 128;
    EXPECT_GT(lit, 200) << "the text's letters should cover part of its box";
    EXPECT_LT(lit, 80 * 50 - 500) << "…but not all of it";
}

TEST_F(GlRendererTest, TheLastFrameCanStillBeReadAfterTheSwap) {
    const test::Picture before = render([&] { r().ui().rect({0, 0, 320, 180}, {0.2f, 0.4f, 0.6f, 1}); });
    // Swapping can leave a window's back buffer undefined, so the picture must come from somewhere
    // the swap does not touch. All bytes are compared.
    gl_->window->swap();
    test::Picture after;
    ASSERT_TRUE(after.read(r()));
    EXPECT_EQ(before.rgba, after.rgba);
}

TEST_F(GlRendererTest, ResizingChangesThePictureSize) {
    r().resize(200, 100);
    const test::Picture p = render([] {});
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.height, 100);
    // The context is shared, and other tests use fixed pixel positions for 320 x 180.
    r().resize(320, 180);
}

}  // namespace
}  // namespace gb
