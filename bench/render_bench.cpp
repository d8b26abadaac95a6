// Frame cost of the renderer with 2,000 visible objects and 300 interface elements.
//
// BM_RenderFrame2000 runs the real GL renderer on whatever context a window gets (SDL's offscreen driver and
// Mesa's software GL when there is no display); with software GL its CPU time includes the rasteriser's own
// vertex work, so it overstates what a GPU machine pays. BM_RenderFrame2000_CpuSide measures the same frame
// with every GL call left out: submission, culling, sorting, instance packing and interface geometry with
// text layout, which is the renderer's own CPU cost on any GPU.
#include "engine/core/MathUtil.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace {

using namespace gb;

constexpr int kRobots = 100;
constexpr int kPartsPerRobot = 20;
constexpr int kUiRows = 100;  // three elements a row

struct BenchScene {
    Camera camera = Camera::lookingAt({0, 18, -30}, {0, 0, 4}, 55.0f);
    Lighting lighting;
    std::vector<MeshId> meshes;
    std::vector<glm::mat4> models;
    std::vector<Material> materials;
    std::vector<std::string> labels;

    explicit BenchScene(Renderer& r) {
        lighting.shadowCentre = {0, 0, 0};
        lighting.shadowRadius = 25.0f;
        meshes = {r.roundedBox({1.0f, 1.0f, 0.8f}, 0.15f), r.capsule(0.12f, 0.9f), r.sphere(), r.cylinder(),
                  r.roundedBox({0.5f, 0.45f, 0.5f}, 0.12f)};
        for (int i = 0; i < kRobots; ++i) {
            const glm::vec3 base(static_cast<float>(i % 10) * 3.2f - 14.4f, 0.0f,
                                 static_cast<float>(i / 10) * 3.0f - 9.0f);
            const glm::mat4 root = glm::translate(glm::mat4(1.0f), base) *
                                   glm::mat4_cast(math::angleAxis(static_cast<float>(i) * 37.0f, {0, 1, 0}));
            for (int p = 0; p < kPartsPerRobot; ++p) {
                const float fp = static_cast<float>(p);
                models.push_back(
                    root *
                    glm::translate(glm::mat4(1.0f), {0.3f * std::sin(fp), 0.1f * fp, 0.2f * std::cos(fp)}) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)));
                Material m = Material::paint({0.2f + 0.006f * static_cast<float>(i), 0.4f, 0.8f});
                if (p == 7) m = Material::glow({1.0f, 0.4f, 0.1f});
                if (p == 19 && i % 4 == 0) m.baseColour.a = 0.4f;
                materials.push_back(m);
            }
        }
        for (int i = 0; i < kUiRows; ++i)
            labels.push_back("Part " + std::to_string(i * 37) + " x" + std::to_string(i % 9));
    }

    void submit(Renderer& r) const {
        r.beginFrame(camera, lighting);
        for (std::size_t i = 0; i < models.size(); ++i)
            r.draw(meshes[i % meshes.size()], models[i], materials[i]);
        UiCanvas& ui = r.ui();
        const glm::vec2 size(r.size());
        ui.pushTransform(std::min(size.x / 1920.0f, size.y / 1080.0f));
        TextStyle label;
        label.size = 24.0f;
        label.valign = TextVAlign::Middle;
        for (int i = 0; i < kUiRows; ++i) {
            const float x = static_cast<float>(i % 5) * 380.0f + 20.0f,
                        y = static_cast<float>(i / 5) * 52.0f + 20.0f;
            ui.roundedRect({x, y, 360, 46}, 12, {0.1f, 0.12f, 0.16f, 0.7f}, 2, {1, 1, 1, 0.3f});
            ui.icon(static_cast<UiIcon>(1 + i % 9), {x + 6, y + 5, 36, 36}, {1, 0.8f, 0.2f, 1});
            ui.text(labels[static_cast<std::size_t>(i)], UiRect{x + 50, y, 300, 46}, label);
        }
        ui.popTransform();
    }
};

// What the GL renderer does before its first GL call, on the same scene.
void BM_RenderFrame2000_CpuSide(benchmark::State& state) {
    HeadlessRenderer r;
    r.resize(1280, 720);
    const BenchScene scene(r);
    const std::vector<MeshId>& meshes = scene.meshes;
    DrawList list;
    UiGeometry geometry;
    const float aspect = 1280.0f / 720.0f;
    for (auto _ : state) {
        scene.submit(r);
        list.clear();
        for (std::size_t i = 0; i < scene.models.size(); ++i)
            list.add(meshes[i % meshes.size()].index, glm::vec3(0), 0.6f, scene.models[i],
                     scene.materials[i]);
        const ShadowFit fit = fitShadow(scene.camera, aspect, scene.lighting, 2048);
        list.finish(scene.camera.viewProjection(aspect), scene.camera.position, scene.camera.forward(), true,
                    fit.viewProjection);
        geometry.build(r.ui(), r.fonts());
        r.endFrame();
        benchmark::DoNotOptimize(list.instances().data());
        benchmark::DoNotOptimize(geometry.vertices().data());
    }
    state.counters["visible"] = static_cast<double>(list.visibleCount());
    state.counters["uiQuads"] = static_cast<double>(geometry.quadCount());
}
BENCHMARK(BM_RenderFrame2000_CpuSide)->Unit(benchmark::kMillisecond);

void BM_RenderFrame2000(benchmark::State& state) {
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    settings.highDpi = false;
    std::string error;
    std::unique_ptr<Window> window = Window::open(settings, error);
    std::unique_ptr<GlRenderer> r;
    if (window) r = GlRenderer::create(window->drawableSize().x, window->drawableSize().y, error);
    if (!r) {
        state.SkipWithError(("no GL renderer: " + error).c_str());
        return;
    }
    const BenchScene scene(*r);
    scene.submit(*r);
    r->endFrame();
    glFinish();
    for (auto _ : state) {
        scene.submit(*r);
        r->endFrame();
        // Waiting for the picture is not part of the frame's CPU cost, but without it frames pile up.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["visible"] = r->stats().visible;
    state.counters["drawCalls"] = r->stats().drawCalls;
    state.counters["uiQuads"] = r->stats().uiQuads;
    state.SetLabel(r->description());
}
BENCHMARK(BM_RenderFrame2000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
