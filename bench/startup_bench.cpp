#include "app/GameApp.h"
#include "engine/core/Scene.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Utf8.h"
#include "scenes/GarageScene.h"
#include "scenes/garage/CatalogCards.h"
#include "tests/support/GarageCatalogs.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// About the glyphs of the garage's first screen, in both weights.
constexpr const char* kFirstScreen = "GARAGE ENTER Settings 0123456789/ abcdefghijklmnopqrstuvwxyz";

void drawFirstScreen(gb::FontLibrary& fonts) {
    for (int slot = 0; slot < 2; ++slot) {
        const gb::Font& font = *fonts.font(slot == 0 ? gb::FontWeight::Regular : gb::FontWeight::Bold);
        const std::string_view text(kFirstScreen);
        for (std::size_t pos = 0; pos < text.size();)
            fonts.atlas().glyph(font, slot, font.glyphIndex(gb::utf8::next(text, pos)));
    }
}

// What a start without a cache spends on its first screen's text.
void BM_GlyphAtlasBake(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        gb::FontLibrary fonts;
        state.ResumeTiming();
        drawFirstScreen(fonts);
        benchmark::DoNotOptimize(fonts.atlas().pixels().data());
    }
}
BENCHMARK(BM_GlyphAtlasBake)->Unit(benchmark::kMillisecond);

// What a start with the cache spends instead: reading, checking and taking the same glyphs.
void BM_GlyphAtlasLoad(benchmark::State& state) {
    gb::test::TempDir dir;
    const auto file = dir.path() / "glyph-atlas.bin";
    {
        gb::FontLibrary fonts;
        std::string why;
        fonts.loadAtlasCache(file, why);
        drawFirstScreen(fonts);
        if (!fonts.saveAtlasCache(why)) state.SkipWithError(why.c_str());
    }
    for (auto _ : state) {
        state.PauseTiming();
        gb::FontLibrary fonts;
        state.ResumeTiming();
        std::string why;
        if (!fonts.loadAtlasCache(file, why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(fonts.atlas().pixels().data());
    }
}
BENCHMARK(BM_GlyphAtlasLoad)->Unit(benchmark::kMillisecond);

// Both interface fonts, read from disk and opened.
void BM_FontLibraryOpen(benchmark::State& state) {
    for (auto _ : state) {
        gb::FontLibrary fonts;
        benchmark::DoNotOptimize(fonts.font(gb::FontWeight::Bold));
    }
}
BENCHMARK(BM_FontLibraryOpen)->Unit(benchmark::kMillisecond);

// The garage started headless for one frame, on its own data directory.
gb::app::Options headlessGarage(const gb::test::TempDir& dir) {
    gb::app::Options o;
    o.dataDir = dir.path().string();
    o.logLevel = "off";
    o.scene = "garage";
    o.headless = true;
    o.frames = 1;
    return o;
}

// One start of the game to the garage's first frame, headless; with `everyCard` every catalog's cards are
// built before that frame, as the garage once built them.
void runGarageStart(benchmark::State& state, bool everyCard) {
    gb::test::TempDir dir;
    const gb::app::Options o = headlessGarage(dir);
    for (auto _ : state) {
        gb::app::GameApp app(o);
        int code = -1;
        if (!app.init(code) || !app.engine().currentScene()) {
            state.SkipWithError("the game did not start");
            break;
        }
        if (everyCard) gb::scenes::buildEveryCatalogCard(*app.engine().currentScene());
        while (app.runFrame()) {
        }
    }
}

// The game from its start to the garage's first frame, headless, on a data directory of earlier runs. In one
// process the content the game keeps once read (robot models, clips) stays warm after the first start, and
// the libraries are loaded already: the whole start of a fresh process is measured with perf stat.
void BM_HeadlessGarageStart(benchmark::State& state) {
    runGarageStart(state, false);
}
BENCHMARK(BM_HeadlessGarageStart)->Unit(benchmark::kMillisecond);

// The same start with every catalog's cards built up front: what building them on first opening takes off
// the start.
void BM_HeadlessGarageStart_EveryCard(benchmark::State& state) {
    runGarageStart(state, true);
}
BENCHMARK(BM_HeadlessGarageStart_EveryCard)->Unit(benchmark::kMillisecond);

// What the player's first opening of a catalog adds to that frame: its cards and upgrade panels built, by
// category (0 heads … 7 the shield; 4 the 14 hand weapons is the largest).
void BM_CatalogFirstOpen(benchmark::State& state) {
    gb::test::TempDir dir;
    const gb::app::Options o = headlessGarage(dir);
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<gb::app::GameApp>(o);
        int code = -1;
        gb::GameObject* catalog = nullptr;
        if (app->init(code)) {
            app->runFrame();  // the garage's first frame, after which every catalog is closed
            if (gb::Scene* scene = app->engine().currentScene())
                catalog = scene->find(gb::test::kGarageCatalogs[state.range(0)].catalog);
        }
        auto* cards = catalog ? catalog->getComponent<gb::scenes::garage::CatalogCards>() : nullptr;
        if (!cards) {
            state.SkipWithError("no catalog to open");
            break;
        }
        state.ResumeTiming();
        catalog->setActive(true);
        state.PauseTiming();
        if (!cards->built()) {
            state.SkipWithError("opening built no cards");
            break;
        }
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogFirstOpen)->DenseRange(0, 7)->Iterations(20)->Unit(benchmark::kMillisecond);

// What the program's end would spend taking the garage apart (the scene, its meshes, the content kept):
// main leaves it to the system, so this is the part of an exit it saves.
void BM_GarageTeardown(benchmark::State& state) {
    gb::test::TempDir dir;
    const gb::app::Options o = headlessGarage(dir);
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<gb::app::GameApp>(o);
        int code = -1;
        if (!app->init(code)) {
            state.SkipWithError("the game did not start");
            break;
        }
        while (app->runFrame()) {
        }
        state.ResumeTiming();
        app.reset();
    }
}
BENCHMARK(BM_GarageTeardown)->Unit(benchmark::kMillisecond);

}  // namespace
