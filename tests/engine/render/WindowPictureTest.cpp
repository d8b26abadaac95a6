// The window shows the finished frame exactly as the renderer keeps it (the picture screenshots and tests
// read), pixel for pixel: the 3D picture, its resolve and the interface over it.
#include "GlTestContext.h"

#include "tests/engine/render/Showcase.h"

#include <gtest/gtest.h>

#include <vector>

namespace gb {
namespace {

TEST(WindowPictureTest, TheWindowShowsTheKeptFramePixelForPixel) {
    test::GlTestContext gl = test::GlTestContext::open(320, 180);
    ASSERT_TRUE(gl.renderer) << gl.error;
    Renderer& r = *gl.renderer;
    test::drawShowcase(r, 1.0f);
    test::Picture kept;
    ASSERT_TRUE(kept.read(r));

    // The window's back buffer, before the swap, bottom row first.
    std::vector<std::uint8_t> window(static_cast<std::size_t>(kept.width) * kept.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kept.width, kept.height, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    int differing = 0;
    for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(kept.height - 1 - y) * kept.width + x) * 4;
            const glm::ivec3 shown(window[i], window[i + 1], window[i + 2]);
            if (shown != glm::ivec3(kept.at(x, y))) ++differing;
        }
    EXPECT_EQ(differing, 0) << "of " << kept.width * kept.height << " pixels";
}

}  // namespace
}  // namespace gb
