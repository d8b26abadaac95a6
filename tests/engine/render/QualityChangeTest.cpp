// A quality change in the running game (arena 1 through real GL) switches the shadow pass and builds
// nothing: no shader program, shadow map, frame buffer or window is made again, so the frame after the
// click costs what any frame does.
#include "engine/render/GlRenderer.h"
#include "tests/support/OnScreenGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two tests start a real game with an on-screen window and drive it a few frames at a time,
// skipping when init fails. Both take a reading from the renderer and window first, change
// something through the settings or the display, run frames so that the change can take hold, then
// compare new readings with the old ones. Since the build counts are compared as before and after,
// the warm-up frames must come before the first reading.
TEST(QualityChangeTest, FlippingTheQualityBuildsNothingAndOnlySwitchesTheShadowPass) {
    gb::test::TempDir dir;
    gb::test::OnScreenGame game(dir, 640, 360, "arena1");
    if (!game.init()) GTEST_SKIP() << "no window with real GL here";
    game.frames(3);
    auto* gl = dynamic_cast<gb::GlRenderer*>(&game.app->display().renderer());
    ASSERT_NE(gl, nullptr);
    ASSERT_NE(game.app->display().window(), nullptr);
    // Only the address is kept, to be compared at the end: a window made anew would show up as a
    // different pointer.
    const SDL_Window* window = game.app->display().window()->sdl();
    const gb::GlBuildCounts before = gl->buildCounts();
    EXPECT_EQ(before.programs, 5) << "lit, shadow, sky, interface and the copy to the window, built once";
    gb::UserSettings& settings = game.app->engine().settings();
    ASSERT_TRUE(settings.shadows());
    const int drawsWithShadows = gl->stats().drawCalls;

    // Shadows are on at the start, so the four flips go off, on, off, on. Both directions are
    // covered twice and the last flip leaves shadows as they began.
    for (int flip = 0; flip < 4; ++flip) {
        settings.setShadows(!settings.shadows());
        game.frames(1);
        EXPECT_EQ(gl->settings().shadows, settings.shadows()) << "applied on the next frame";
        if (!settings.shadows()) {
            EXPECT_LT(gl->stats().drawCalls, drawsWithShadows) << "the shadow pass is left out";
        }
    }
    settings.setMasterVolume(0.3f);  // a change that is no quality change touches no renderer state
    game.frames(1);

    const gb::GlBuildCounts after = gl->buildCounts();
    EXPECT_EQ(after.programs, before.programs);
    EXPECT_EQ(after.shadowMaps, before.shadowMaps);
    EXPECT_EQ(after.frameTargets, before.frameTargets);
    EXPECT_EQ(game.app->display().window()->sdl(), window);
}

TEST(QualityChangeTest, AFullScreenSwitchHappensOnABlackFrameBehindAShortFade) {
    gb::test::TempDir dir;
    gb::test::OnScreenGame game(dir, 640, 360, "arena1");
    if (!game.init()) GTEST_SKIP() << "no window with real GL here";
    game.frames(2);
    gb::Display& display = game.app->display();
    auto* gl = dynamic_cast<gb::GlRenderer*>(&display.renderer());
    ASSERT_NE(gl, nullptr);
    const bool before = display.window()->fullscreen();
    const int programs = gl->buildCounts().programs;

    display.requestFullscreen(!before);
    std::vector<float> veils;
    int switchedAfter = -1;
    // The bound grows with kVeilFrames, leaving room for a dim and a brightening of that length
    // plus four spare frames.
    for (int frame = 0; frame < 2 * gb::Display::kVeilFrames + 4; ++frame) {
        // The veil is read before the frame runs, so veils[i] is the value frame i starts with.
        // That is why the entry at switchedAfter belongs to the very frame in which the window
        // changed.
        veils.push_back(display.veil());
        game.frames(1);
        // The negative start value lets only the first changed frame be recorded; later frames
        // leave it alone.
        if (switchedAfter < 0 && display.window()->fullscreen() != before) switchedAfter = frame;
    }
    ASSERT_GE(switchedAfter, 0) << "the switch never happened";
    EXPECT_EQ(veils[static_cast<std::size_t>(switchedAfter)], 1.0f)
        << "the frame shown during the switch is black";
    for (int frame = 1; frame <= switchedAfter; ++frame)
        EXPECT_GE(veils[static_cast<std::size_t>(frame)], veils[static_cast<std::size_t>(frame) - 1])
            << "dims steadily";
    EXPECT_EQ(veils.front(), 0.0f);
    EXPECT_EQ(display.veil(), 0.0f) << "and the picture is back";
    EXPECT_EQ(gl->buildCounts().programs, programs) << "a new window size builds no programs";

    // Asks for whatever mode the window has now, so the request matches the current state.
    display.requestFullscreen(display.window()->fullscreen());
    game.frames(1);
    EXPECT_EQ(display.veil(), 0.0f) << "asking for what is already so fades nothing";
}

}  // namespace
