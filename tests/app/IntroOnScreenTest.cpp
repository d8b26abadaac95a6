/*
 * Runs the intro inside the test process, once in an offscreen window and once headless, and
 * checks that the skip button is drawn where the layout puts it and that clicking it leads to the
 * garage. Both cases take the button's rectangle from the live scene after some frames have run.
 * One reads the rendered pixels inside it, the other sends pointer events to its centre.
 */
#include "app/GameApp.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Element.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using gb::app::GameApp;
using gb::app::Options;

Options optionsFor(const gb::test::TempDir& dir) {
    Options o;
    o.dataDir = dir.path().string();
    o.logLevel = "warn";
    return o;
}

// Returns an empty rectangle when the scene has no such button, which a caller can test with
// empty(). An object found under that name must carry an Element.
gb::UiRect skipButtonRect(GameApp& app) {
    auto* skip = app.engine().currentScene()->find("SkipButton");
    if (!skip) return {};
    return skip->getComponent<gb::ui::Element>()->pixelRect();
}

// Real GL without an X server: SDL's offscreen driver on Mesa's software renderer.
TEST(IntroOnScreenTest, RendersTheIntroWithTheSkipButtonWhereTheLayoutPutsIt) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    gb::test::TempDir dir;
    Options o = optionsFor(dir);
    o.screenshot = (dir.path() / "intro.png").string();
    o.frames = 3;
    GameApp app(o);
    int code = -1;
    ASSERT_TRUE(app.init(code)) << "no window could be opened";
    ASSERT_FALSE(app.headless());
    while (app.runFrame()) {
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(app.display().renderer().readPixels(rgba, w, h));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    std::set<std::uint32_t> colours;
    // Looks at one pixel in seven, a step of 28 bytes, which gives 131658 samples of a 1280 by 720
    // picture. The bound i + 3 keeps the blue byte inside the buffer.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 7)
        colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "the intro looks blank";

    // The skip button sits at the bottom right, drawn in the warm button colour.
    const gb::UiRect skip = skipButtonRect(app);
    ASSERT_FALSE(skip.empty());
    EXPECT_GT(skip.x, w * 0.6f);
    EXPECT_GT(skip.y, h * 0.6f);
    EXPECT_LE(skip.right(), w);
    EXPECT_LE(skip.bottom(), h);
    // Sample inside the body, clear of the centred label.
    const int px = static_cast<int>(skip.x + skip.width * 0.12f),
              py = static_cast<int>(skip.y + skip.height * 0.5f);
    // Rows follow one another with four bytes to a pixel, so at a width of 1280 the pixel at x 10,
    // y 2 starts at byte (2 * 1280 + 10) * 4 = 10280.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * w + px) * 4];
    EXPECT_GT(p[0], 180) << "not the orange of the skip button";
    // White or grey would also pass the check on red alone; the distance from blue rules them out.
    EXPECT_GT(p[0], p[2] + 80);
}

TEST(IntroOnScreenTest, PressingSkipWithThePointerLoadsTheGarage) {
    gb::test::TempDir dir;
    Options o = optionsFor(dir);
    o.headless = true;
    GameApp app(o);
    int code = -1;
    ASSERT_TRUE(app.init(code));
    for (int i = 0; i < 3; ++i) app.runFrame();
    ASSERT_EQ(app.engine().currentScene()->name(), "intro");
    const glm::vec2 at = skipButtonRect(app).centre();
    app.input().mouseMove(at);
    app.input().mouseButton(gb::MouseButton::Left, true);
    app.runFrame();
    // Press and release fall in different frames, so the game sees the button held for one frame
    // before it is let go.
    app.input().mouseButton(gb::MouseButton::Left, false);
    app.runFrame();
    app.runFrame();
    EXPECT_EQ(app.engine().currentScene()->name(), "garage");
    EXPECT_LT(app.engine().time().unscaledTime(), 1.0) << "the garage came from the skip, not the timer";
}

}  // namespace
