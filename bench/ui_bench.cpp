#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Build.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/System.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A garage-sized interface: 50 labelled buttons (four objects each), 50 coin icons with prices and a
// panel, about 300 elements, with one finger held on a button so routing does real work.
void BM_UiFrame300(benchmark::State& state) {
    using namespace gb::ui;
    gb::Engine engine(1, gb::LogLevel::Warn);
    gb::Input input;
    engine.setInput(&input);
    engine.registerScene(0, "bench", [](gb::Scene& scene) {
        Screen& screen = Build::screen(scene);
        Image& panel = Build::panel(screen.gameObject(), "Shop", Place::fill(40, 40, 40, 40));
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
    const glm::vec2 viewport{1920, 1080};
    input.touchEvent(1, {180, 950}, true, false);
    for (auto _ : state) {
        ui.update(engine, viewport);
        input.beginFrame();
        renderer.ui().begin(viewport);
        CanvasPainter painter(renderer.ui());
        ui.draw(engine, painter, viewport);
        benchmark::DoNotOptimize(renderer.ui().commands().data());
    }
    state.counters["commands"] = static_cast<double>(renderer.ui().commands().size());
}
BENCHMARK(BM_UiFrame300)->Unit(benchmark::kMicrosecond);

}  // namespace
