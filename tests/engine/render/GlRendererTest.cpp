#include "GlTestContext.h"

#include "engine/render/Showcase.h"

#include <gtest/gtest.h>

#include <set>

namespace gb {
namespace {

TEST(GlRendererShowcase, RendersALitPictureWithTheMarkerInPlace) {
    test::GlTestContext gl = test::GlTestContext::open(1280, 720);
    ASSERT_TRUE(gl.renderer) << gl.error;
    Renderer& r = *gl.renderer;
    render::drawShowcase(r, 2.0f);
    test::Picture picture;
    ASSERT_TRUE(picture.read(r));
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    const std::string file = ::testing::TempDir() + "gearbrawl_render_showcase.png";
    std::string error;
    EXPECT_TRUE(r.writePng(file, &error)) << error;

    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4) {
            const glm::ivec4 p = picture.at(x, y);
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    EXPECT_GT(colours.size(), 400u) << "a lit, shadowed scene has many shades; a blank one has a few";

    const UiRect marker = render::showcaseMarker(glm::vec2(r.size()));
    const glm::ivec4 inside =
        picture.at(static_cast<int>(marker.centre().x), static_cast<int>(marker.centre().y));
    EXPECT_EQ(inside, glm::ivec4(255, 0, 0, 255));
    const glm::ivec4 outside =
        picture.at(static_cast<int>(marker.x) - 4, static_cast<int>(marker.centre().y));
    EXPECT_NE(outside, glm::ivec4(255, 0, 0, 255));
}

}  // namespace
}  // namespace gb
