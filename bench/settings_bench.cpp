// What a quality change costs on screen: one whole game frame of arena 1 through real GL (SDL's offscreen
// driver on Mesa's software GL when there is no display), with and without the player flipping the quality
// setting (sun shadows on or off) just before it. The two should cost the same: a change only switches
// what is drawn, it builds nothing. Software GL makes both slow; the difference is what counts.
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/runtime/Display.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

void BM_FrameAfterQualityChange(benchmark::State& state) {
    const bool toggle = state.range(0) != 0;
    const bool warm = state.range(1) != 0;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    gb::test::TempDir dir;
    if (state.range(2) != 0) std::ofstream(dir.path() / "settings.json") << R"({"shadows": false})";
    gb::app::Options o;
    o.dataDir = dir.path().string();
    o.logLevel = "off";
    o.scene = "arena1";
    o.screenshot = (dir.path() / "unused.png").string();
    auto app = std::make_unique<gb::app::GameApp>(o);
    int code = 0;
    if (!app->init(code) || app->headless()) {
        state.SkipWithError("no window with real GL");
        return;
    }
    // Past the opening's first frames, with both settings drawn once.
    for (int i = 0; i < 20; ++i) app->runFrame();
    gb::UserSettings& settings = app->engine().settings();
    for (int i = 0; warm && i < 2; ++i) {
        settings.setShadows(!settings.shadows());
        app->runFrame();
    }
    glFinish();
    for (auto _ : state) {
        if (toggle) settings.setShadows(!settings.shadows());
        app->runFrame();
        // The picture is part of what the player waits for.
        glFinish();
    }
    state.SetLabel(toggle ? "quality flipped before each frame" : "no change");
}
BENCHMARK(BM_FrameAfterQualityChange)
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_FrameAfterQualityChange)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

namespace {

// The window side of the same settings panel: one switch between a window and full screen, with the
// frame that follows at the new size. On X11 without a window manager (Xvfb) SDL waits for an answer that
// never comes; that wait, not the renderer, is what this measures there.
void BM_FullscreenSwitch(benchmark::State& state) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    gb::Log log(gb::LogLevel::Off);
    gb::WindowSettings settings;
    settings.vsync = false;
    std::string error;
    std::unique_ptr<gb::Display> display = gb::Display::openWindow(settings, log, error);
    if (!display) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    bool on = false;
    for (auto _ : state) {
        on = !on;
        display->setFullscreen(on);
        gb::Renderer& r = display->renderer();
        r.beginFrame(gb::Camera::lookingAt({0, 5, -10}, {0, 0, 0}, 55.0f), gb::Lighting{});
        r.endFrame();
        display->window()->swap();
        glFinish();
    }
    state.SetLabel(display->window()->driver());
}
BENCHMARK(BM_FullscreenSwitch)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
