/*
 * Starts the whole game on a temporary data directory to check that glyphs baked by one start are
 * reused by the next, and that a headless start leaves SDL unloaded. The windowed cases go through
 * one helper, which runs a game to its end and hands back glyph counts and the final pixels, so
 * that two starts on one directory can be compared. The glyph-atlas.bin file in that directory is
 * the only state such a pair is meant to share. The headless case needs a process that does not
 * have SDL loaded yet.
 */
#include "app/GameApp.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>
#include <fstream>

namespace {

using gb::app::GameApp;
using gb::app::Options;

// Stays at these defaults, with rgba empty, when init fails or the game came up headless, so the
// tests check rgba before they trust the counts.
struct Start {
    std::vector<std::uint8_t> rgba;
    std::size_t glyphsAtStart = 0;
    std::size_t glyphsShown = 0;
    int interfaceQuads = 0;
};

// The garage in a window on Mesa's software renderer, started on `dir` and run for two frames.
Start startGarage(const gb::test::TempDir& dir) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options o;
    o.dataDir = dir.path().string();
    o.logLevel = "warn";
    o.scene = "garage";
    o.screenshot = (dir.path() / "garage.png").string();
    o.frames = 2;
    Start start;
    GameApp app(o);
    int code = -1;
    if (!app.init(code) || app.headless()) return start;
    // Read after init and before the first frame, so it counts only what the atlas held before
    // anything was drawn.
    start.glyphsAtStart = app.display().renderer().fonts().atlas().glyphCount();
    while (app.runFrame()) {
    }
    start.glyphsShown = app.display().renderer().fonts().atlas().glyphCount();
    start.interfaceQuads = app.display().renderer().stats().uiQuads;
    int w = 0, h = 0;
    app.display().renderer().readPixels(start.rgba, w, h);
    return start;
}

TEST(GarageStartTest, TheSecondStartDrawsTheSameTextFromTheGlyphsTheFirstBaked) {
    gb::test::TempDir dir;
    const Start first = startGarage(dir);
    ASSERT_FALSE(first.rgba.empty()) << "no window could be opened";
    EXPECT_EQ(first.glyphsAtStart, 0u);
    EXPECT_GT(first.glyphsShown, 20u) << "the garage shows its words";
    EXPECT_GT(first.interfaceQuads, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "glyph-atlas.bin"));

    const Start second = startGarage(dir);
    ASSERT_FALSE(second.rgba.empty());
    EXPECT_EQ(second.glyphsAtStart, first.glyphsShown) << "every glyph came from the first start";
    EXPECT_EQ(second.glyphsShown, first.glyphsShown) << "nothing was baked again";
    ASSERT_EQ(second.rgba.size(), first.rgba.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < first.rgba.size(); ++i) differ += first.rgba[i] != second.rgba[i];
    EXPECT_EQ(differ, 0u) << "the garage looks different with the cached glyphs";
}

TEST(GarageStartTest, ADamagedGlyphCacheIsBakedAgainAndWrittenWhole) {
    gb::test::TempDir dir;
    {
        // The inner block closes the stream, so the text is on disk before the game opens the
        // file.
        std::ofstream out(dir.path() / "glyph-atlas.bin", std::ios::binary);
        out << "GBGLYPHS and then nothing that adds up";
    }
    const Start start = startGarage(dir);
    ASSERT_FALSE(start.rgba.empty()) << "no window could be opened";
    EXPECT_EQ(start.glyphsAtStart, 0u);
    EXPECT_GT(start.glyphsShown, 20u);
    EXPECT_GT(std::filesystem::file_size(dir.path() / "glyph-atlas.bin"), 100000u) << "written again whole";
}

bool sdlLoaded() {
    // RTLD_NOLOAD returns a handle only for a library that is already loaded, so asking does not
    // load it. A handle obtained this way still takes a reference, which dlclose gives back.
    void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

TEST(GarageStartTest, AHeadlessStartNeverLoadsTheWindowSystem) {
    if (sdlLoaded()) {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        if (unit.successful_test_count() + unit.failed_test_count() + unit.skipped_test_count() > 0)
            GTEST_SKIP() << "an earlier case in this process opened a window";
        FAIL() << "SDL was loaded before the game even started: the program links it";
    }
    gb::test::TempDir dir;
    Options o;
    o.dataDir = dir.path().string();
    o.logLevel = "warn";
    o.scene = "garage";
    o.headless = true;
    o.frames = 3;
    GameApp app(o);
    int code = -1;
    ASSERT_TRUE(app.init(code));
    while (app.runFrame()) {
    }
    ASSERT_NE(app.engine().currentScene(), nullptr);
    EXPECT_EQ(app.engine().currentScene()->name(), "garage");
    EXPECT_FALSE(sdlLoaded());
}

}  // namespace
