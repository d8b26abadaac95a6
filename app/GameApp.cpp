#include "app/GameApp.h"

#include "engine/core/ContentFile.h"
#include "game/flow/SceneIndex.h"
#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>

namespace gb::app {

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "gearbrawl";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "gearbrawl";
    return std::filesystem::current_path() / "gearbrawl-data";
}

namespace {
bool displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return std::string_view(driver) != "dummy";
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}
}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    finish();
}

bool GameApp::init(int& exitCode) {
    LogLevel level = LogLevel::Info;
    parseLogLevel(options_.logLevel, level);
    engine_ = std::make_unique<Engine>(options_.seed, level);
    Log& log = engine_->log();

    headless_ = options_.headless;
    if (!headless_ && !displayAvailable()) {
        headless_ = true;
        log.info("No display found: running headless (no window, audio or GPU)");
    }
    if (!headless_) {
        // The window, renderer and sound backends are not part of this build yet; the game runs headless.
        headless_ = true;
        log.info("Running headless: this build has no window yet");
    }

    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options_.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) {
        std::cerr << fmt::format("gearbrawl: cannot use the data directory {}: {}\n", dataDir_.string(),
                                 ec.message());
        exitCode = exitcode::kFailure;
        return false;
    }
    std::string whyNot;
    if (!lock_.acquire(dataDir_, whyNot)) {
        std::cerr << "gearbrawl: " << whyNot << "\n";
        exitCode = exitcode::kDataDirInUse;
        return false;
    }
    log.openFile(dataDir_ / "gearbrawl.log");

    // Headless runs keep their own clock, so simulated minutes pass as the game sees them.
    DeviceServices* device = &systemDevice_;
    if (headless_) {
        manualDevice_.set(systemDevice_.now());
        device = &manualDevice_;
    }
    store_ = ProgressStore::open(dataDir_, log, [device] { return device->now().stamp(); });
    if (const auto& notice = store_->recoveryNotice()) std::cerr << "gearbrawl: " << *notice << "\n";

    engine_->setStore(store_.get());
    engine_->setInput(&input_);
    engine_->setDevice(device);
    engine_->setAnalytics(&analytics_);

    const scenes::SceneContent content = scenes::loadSceneContent(contentDir() / "scenes.json", log);
    scenes::registerGameScenes(*engine_, content);
    int first = game::scene::kIntro;
    if (!options_.scene.empty()) first = engine_->sceneIndexOf(options_.scene);
    wallStart_ = std::chrono::steady_clock::now();
    engine_->loadScene(first);
    exitCode = exitcode::kOk;
    return true;
}

bool GameApp::runFrame() {
    if (finished_) return false;
    input_.beginFrame();
    constexpr float kHeadlessFrame = 1.0f / 60.0f;
    engine_->frame(kHeadlessFrame);
    if (headless_) manualDevice_.advanceSeconds(kHeadlessFrame);
    ++frames_;
    if (options_.frames && frames_ >= *options_.frames) return false;
    if (options_.seconds && engine_->time().unscaledTime() >= *options_.seconds - 1e-6) return false;
    return !engine_->quitRequested();
}

void GameApp::finish() {
    if (finished_ || !engine_) return;
    finished_ = true;
    if (store_) store_->flush();
}

int GameApp::run() {
    int code = exitcode::kOk;
    if (!init(code)) return code;
    while (runFrame()) {
    }
    std::string scenes;
    for (const auto& name : engine_->loadHistory()) scenes += (scenes.empty() ? "" : ", ") + name;
    std::cout << fmt::format("Scenes loaded: {}\n", scenes);
    std::cout << fmt::format("Ran {} frames, {:.2f} s of game time\n", frames_,
                             engine_->time().unscaledTime());
    finish();
    return code;
}

}  // namespace gb::app
