/*
 * Runs the renderer that has no GPU through whole frames and checks what can be seen without a
 * picture: its counters, mesh handles, text measurements and recorded canvas commands. Draw calls
 * go between beginFrame and endFrame as with any renderer, and the statistics are read afterwards.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/render/Shapes.h"
#include "tests/engine/render/Showcase.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

TEST(HeadlessRenderer, AcceptsAWholeFrameAndKeepsNoPicture) {
    HeadlessRenderer r;
    EXPECT_TRUE(r.headless());
    test::drawShowcase(r, 1.0f);
    EXPECT_GT(r.stats().submitted, 50);
    EXPECT_EQ(r.stats().visible, r.stats().submitted);
    EXPECT_GT(r.stats().uiCommands, 20);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // There are no pixels to give, so reading and saving must both fail, and saving must say why.
    EXPECT_FALSE(r.readPixels(rgba, w, h));
    std::string error;
    EXPECT_FALSE(r.writePng(::testing::TempDir() + "headless.png", &error));
    EXPECT_NE(error.find("headless"), std::string::npos);
}

TEST(HeadlessRenderer, StandardShapesAreSharedAndStaleHandlesDrawNothing) {
    HeadlessRenderer r;
    EXPECT_EQ(r.box(), r.box());
    EXPECT_EQ(r.roundedBox({1, 2, 3}, 0.2f), r.roundedBox({1, 2, 3}, 0.2f));
    EXPECT_NE(r.roundedBox({1, 2, 3}, 0.2f), r.roundedBox({1, 2, 3}, 0.3f));
    const MeshId custom = r.createMesh(shapes::sphere());
    r.destroyMesh(custom);
    // The new mesh takes over the freed index, so the index alone cannot tell the two handles
    // apart; the old one must still count as dead.
    const MeshId reused = r.createMesh(shapes::box());
    EXPECT_EQ(reused.index, custom.index);
    EXPECT_FALSE(r.alive(custom));
    r.beginFrame(Camera{}, Lighting{});
    // Of the three draws, the stale handle and the default one are submitted but not visible,
    // which leaves one.
    r.draw(custom, glm::mat4(1.0f), Material{});
    r.draw(MeshId{}, glm::mat4(1.0f), Material{});
    r.draw(reused, glm::mat4(1.0f), Material{});
    r.endFrame();
    EXPECT_EQ(r.stats().submitted, 3);
    EXPECT_EQ(r.stats().visible, 1);
}

TEST(HeadlessRenderer, DestroyingACachedShapeMakesANewOneNextTime) {
    HeadlessRenderer r;
    // The same measurements are asked for twice with a destroy in between, so a remembered handle
    // would be a dead one.
    const MeshId first = r.capsule(0.3f, 1.5f);
    r.destroyMesh(first);
    const MeshId second = r.capsule(0.3f, 1.5f);
    EXPECT_TRUE(r.alive(second));
    EXPECT_NE(first, second);
}

TEST(HeadlessRenderer, MeasuresTextWithoutAGpu) {
    HeadlessRenderer r;
    ASSERT_TRUE(r.fonts().ok()) << r.fonts().error();
    TextStyle style;
    style.size = 32.0f;
    const glm::vec2 size = r.ui().measureText("Skip", style);
    EXPECT_GT(size.x, 40.0f);
    EXPECT_LT(size.x, 100.0f);
    // Expects a line height of 1.164 times the size, here about 37.25 pixels.
    EXPECT_NEAR(size.y, 32.0f * 1.164f, 0.5f);
}

TEST(HeadlessRenderer, CanvasStartsEachFrameAtTheRendererSize) {
    HeadlessRenderer r;
    r.resize(1920, 1080);
    r.beginFrame(Camera{}, Lighting{});
    r.ui().rect({0, 0, 10, 10}, {1, 1, 1, 1});
    EXPECT_EQ(r.ui().pixelSize(), glm::vec2(1920, 1080));
    r.endFrame();
    r.beginFrame(Camera{}, Lighting{});
    // The rectangle of the previous frame must be gone as soon as the next frame begins.
    EXPECT_TRUE(r.ui().commands().empty());
}

TEST(HeadlessRenderer, MissingFontsAreReportedAndLayoutStillGetsSizes) {
    HeadlessRenderer r("/nonexistent/fonts");
    EXPECT_FALSE(r.fonts().ok());
    EXPECT_NE(r.fonts().error().find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos)
        << r.fonts().error();
    TextStyle style;
    style.size = 20.0f;
    // Without fonts the measured size must still be well above zero, so that a layout does not
    // collapse.
    const glm::vec2 size = r.ui().measureText("abcd", style);
    EXPECT_GT(size.x, 20.0f);
    EXPECT_GT(size.y, 15.0f);
    r.beginFrame(Camera{}, Lighting{});
    r.ui().text("abcd", glm::vec2(0.0f), style);
    r.endFrame();
}

}  // namespace
}  // namespace gb
