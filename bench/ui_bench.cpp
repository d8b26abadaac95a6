#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Build.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// What changes from one frame to the next in a run.
enum class Frames { Still, FullRelayout, PointerMoves, PanelPulses };

// A garage-sized interface: 50 labelled buttons (four objects each), 50 coin icons with prices and a
// panel, about 300 elements, with one finger held on a button so routing does real work.
void runUiFrames(benchmark::State& state, Frames frames) {
    using namespace gb::ui;
    gb::Engine engine(1, gb::LogLevel::Warn);
    gb::Input input;
    engine.setInput(&input);
    Element* panelPlace = nullptr;
    engine.registerScene(0, "bench", [&](gb::Scene& scene) {
        Screen& screen = Build::screen(scene);
        Image& panel = Build::panel(screen.gameObject(), "Shop", Place::fill(40, 40, 40, 40));
        panelPlace = &Build::element(panel.gameObject());
        for (int i = 0; i < 50; ++i) {
            const glm::vec2 at{60.0f + 180.0f * static_cast<float>(i % 10),
                               60.0f + 190.0f * static_cast<float>(i / 10)};
            Build::button(panel.gameObject(), "Item" + std::to_string(i),
                          Place::at(anchor::kBottomLeft, at, {160, 110}), "Buy " + std::to_string(i));
            Build::icon(panel.gameObject(), "Coin" + std::to_string(i),
                        Place::at(anchor::kBottomLeft, at + glm::vec2(0, 120), {48, 48}), gb::UiIcon::Coin,
                        palette::kCoin);
            Build::text(panel.gameObject(), "Price" + std::to_string(i),
                        Place::at(anchor::kBottomLeft, at + glm::vec2(56, 120), {100, 48}),
                        std::to_string(250 * i), 34, true);
        }
    });
    engine.loadScene(0);
    gb::HeadlessRenderer renderer;
    System ui;
    ui.setRelayoutEveryCall(frames == Frames::FullRelayout);
    const glm::vec2 viewport{1920, 1080};
    input.touchEvent(1, {180, 950}, true, false);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (frames == Frames::PointerMoves)
            input.touchEvent(1, {180.0f + static_cast<float>(frame % 20), 950.0f}, false, false);
        if (frames == Frames::PanelPulses) panelPlace->scale = 1.0f + 0.001f * static_cast<float>(frame % 20);
        ui.update(engine, viewport);
        input.beginFrame();
        renderer.ui().begin(viewport);
        CanvasPainter painter(renderer.ui());
        ui.draw(engine, painter, viewport);
        benchmark::DoNotOptimize(renderer.ui().commands().data());
    }
    state.counters["commands"] = static_cast<double>(renderer.ui().commands().size());
    const double perFrame = 1.0 / static_cast<double>(frame > 0 ? frame : 1);
    state.counters["layouts"] = static_cast<double>(ui.counters().layouts) * perFrame;
    state.counters["hits"] = static_cast<double>(ui.counters().hitTests) * perFrame;
}

// Nothing changes: the interface is laid out once and only drawn.
void BM_UiFrame300(benchmark::State& state) {
    runUiFrames(state, Frames::Still);
}
BENCHMARK(BM_UiFrame300)->Unit(benchmark::kMicrosecond);

// The same frame with everything found, laid out and searched again at every call, as each frame did
// before the interface kept its layout: the yardstick for the one above.
void BM_UiFrame300_FullRelayout(benchmark::State& state) {
    runUiFrames(state, Frames::FullRelayout);
}
BENCHMARK(BM_UiFrame300_FullRelayout)->Unit(benchmark::kMicrosecond);

// The held finger slides every frame: the button follows it without a search.
void BM_UiFrame300_PointerMove(benchmark::State& state) {
    runUiFrames(state, Frames::PointerMoves);
}
BENCHMARK(BM_UiFrame300_PointerMove)->Unit(benchmark::kMicrosecond);

// The panel under everything pulses: every rectangle moves each frame.
void BM_UiFrame300_Pulse(benchmark::State& state) {
    runUiFrames(state, Frames::PanelPulses);
}
BENCHMARK(BM_UiFrame300_Pulse)->Unit(benchmark::kMicrosecond);

}  // namespace
