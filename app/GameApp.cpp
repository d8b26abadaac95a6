#include "app/GameApp.h"

#include "app/FightReport.h"

#include "app/AutoplayBot.h"
#include "app/Demos.h"
#include "app/Loadout.h"
#include "engine/core/SceneLookup.h"
#include "game/combat/PlayerHealth.h"
#include "game/flow/FightKeys.h"
#include "game/flow/LevelTable.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/VictoryTracker.h"

#include "engine/audio/AudioFactory.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/ContentFile.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/ui/CanvasPainter.h"
#include "game/flow/SceneIndex.h"
#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>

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
    // The scene's components free their sound sources and the like as they go, so the scene goes while the
    // mixer, the store and the display it uses are still there.
    if (engine_)
        if (Scene* scene = engine_->currentScene()) scene->unload();
}

bool GameApp::init(int& exitCode) {
    LogLevel level = LogLevel::Info;
    parseLogLevel(options_.logLevel, level);
    engine_ = std::make_unique<Engine>(options_.seed, level);
    engine_->values().get<game::DeveloperMode>().enabled = options_.dev;
    Log& log = engine_->log();
    if (!options_.contentDir.empty()) {
        std::error_code absent;
        const std::filesystem::path dir = std::filesystem::absolute(options_.contentDir, absent);
        setContentDir(absent ? std::filesystem::path(options_.contentDir) : dir);
        log.infof("Content read from {}", contentDir().string());
    }

    if (!options_.screenshot.empty() && options_.headless) {
        std::cerr << "gearbrawl: --screenshot needs real GL; leave out --headless\n";
        exitCode = exitcode::kUsage;
        return false;
    }

    // The lock comes before any window or sound device: a second copy is refused without ever showing
    // itself.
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
        // Only a lock another copy holds means "in use"; a lock file that cannot be used is a plain failure.
        exitCode = lock_.heldByAnother() ? exitcode::kDataDirInUse : exitcode::kFailure;
        return false;
    }
    log.openFile(dataDir_ / "gearbrawl.log");
    if (!openDisplay(exitCode)) return false;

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
    settings_.load(dataDir_ / "settings.json", log);
    engine_->setSettings(&settings_);
    engine_->setRenderer(&display_->renderer());
    if (!startAudio()) {
        exitCode = exitcode::kFailure;
        return false;
    }
    applySettings();

    const scenes::SceneContent content = scenes::loadSceneContent(contentDir() / "scenes.json", log);
    scenes::registerGameScenes(*engine_, content);
    int first = game::scene::kIntro;
    if (!options_.scene.empty()) first = engine_->sceneIndexOf(options_.scene);
    if (options_.autoplay) applyAutoplayLoadout();
    if (options_.autoplay && !options_.viaGarage) {
        prepareAutoplay();
        first = game::scene::arena(game::levels::arenaOfLevel(options_.level));
    }
    if (options_.autoplay && options_.viaGarage) route_ = std::make_unique<GarageRoute>(options_.level);
    if (options_.autoplay) {
        if (!options_.seconds && !options_.frames) options_.seconds = options_.viaGarage ? 900.0 : 600.0;
        // The bot joins every arena the run enters, as a person would pick up the controls.
        engine_->onSceneLoaded = [this](Scene& scene) {
            bot_ = nullptr;
            if (scene.buildIndex() >= game::scene::kArena1 &&
                scene.buildIndex() < game::scene::kArena1 + game::scene::kArenaCount)
                bot_ = &scene.createObject("AutoplayBot").addComponent<AutoplayBot>();
        };
    }
    if (!options_.demo.empty()) {
        // Demos sit after the game's seven scenes, so the game's build indices stay as they are.
        first = static_cast<int>(engine_->sceneCount());
        engine_->registerScene(first, "demo-" + options_.demo, demoScene(options_.demo));
        if (headless_ && !options_.seconds && !options_.frames) options_.seconds = 10.0;
    }
    wallStart_ = std::chrono::steady_clock::now();
    engine_->loadScene(first);
    exitCode = exitcode::kOk;
    return true;
}

bool GameApp::openDisplay(int& exitCode) {
    Log& log = engine_->log();
    const bool screenshot = !options_.screenshot.empty();
    headless_ = options_.headless;
    if (!headless_ && !screenshot && !displayAvailable()) {
        headless_ = true;
        log.info("No display found: running headless (no window, audio or GPU)");
    }
    if (!headless_) {
        WindowSettings settings;
        settings.width = options_.width;
        settings.height = options_.height;
        // Screenshots render as fast as they can; the picture does not depend on the display's rate.
        if (screenshot) settings.vsync = false;
        std::string error;
        display_ = Display::openWindow(settings, log, error);
        if (!display_) {
            if (screenshot) {
                std::cerr << "gearbrawl: cannot open a window for the screenshot: " << error << "\n";
                exitCode = exitcode::kFailure;
                return false;
            }
            log.warnf("Cannot open a window ({}): running headless", error);
            headless_ = true;
        }
    }
    if (!display_) {
        display_ = Display::headless();
        // The interface lays out on the asked size even with no picture, so a headless run sees the same
        // screen (and places the same touches) as a window of that size.
        display_->renderer().resize(options_.width, options_.height);
    }
    loadGlyphCache();
    return true;
}

bool GameApp::runFrame() {
    if (finished_) return false;
    constexpr float kFixedFrame = 1.0f / 60.0f;
    // Vsync normally paces the window; this cap keeps a display without it from spinning.
    constexpr float kMaxFramesPerSecond = 240.0f;
    // Input gathered since the last frame (the window's events and anything injected by tests or the bot)
    // is this frame's; what was new in it stops being new once the frame is over.
    const DisplayEvents events = display_->pumpEvents(input_);
    if (events.quit) return false;
    if (events.toggleFullscreen) settings_.setFullscreen(!settings_.fullscreen());
    if (events.focusLost && !options_.screenshot.size()) {
        paused_ = true;
        if (audio_) audio_->pauseAll();
    }
    if (events.focusGained && paused_) {
        paused_ = false;
        if (audio_) audio_->resumeAll();
    }
    // Headless runs and screenshots advance a fixed step per frame, so they are the same on every machine.
    const bool fixedStep = headless_ || !options_.screenshot.empty();
    const float real = display_->realDelta();
    const float dt = fixedStep ? kFixedFrame : (paused_ ? 0.0f : real);
    if (route_) route_->drive(*engine_, input_, bot_);
    const glm::vec2 viewport = display_->renderer().size();
    if (bot_) bot_->drive(viewport);
    ui_.update(*engine_, viewport);
    engine_->frame(dt);
    if (headless_) manualDevice_.advanceSeconds(dt);
    if (audio_) {
        if (Scene* scene = engine_->currentScene()) hearFromCamera(*scene, *audio_);
        audio_->update(dt);
    }
    // What this frame started is heard from this frame's time on, for exactly as long as the frame lasted.
    if (recording_) recording_->advance(dt);
    applySettings();
    if (Scene* scene = engine_->currentScene()) {
        display_->present(*scene, [&](UiCanvas& canvas) {
            ui::CanvasPainter painter(canvas);
            ui_.draw(*engine_, painter, viewport);
        });
        noteFirstTextFrame();
    }
    if (!fixedStep) display_->limitFrameRate(kMaxFramesPerSecond);
    input_.beginFrame();
    ++frames_;
    if (options_.frames && frames_ >= *options_.frames) return false;
    if (options_.seconds && engine_->time().unscaledTime() >= *options_.seconds - 1e-6) return false;
    if (route_) {
        // After the collect, a few more frames let the wallet take the pay before the run ends.
        if (route_->finished() && (route_->exitCode() || ++framesAfterRoute_ > 30)) return false;
    } else if (bot_ && bot_->finished()) {
        return false;
    }
    return !engine_->quitRequested();
}

void GameApp::applyAutoplayLoadout() {
    std::string why;
    if (!options_.loadout.empty()) {
        if (std::optional<Loadout> loadout = parseLoadout(options_.loadout, why)) {
            loadout->upgrades = options_.upgrades;
            applyLoadout(*store_, *loadout);
        }
    } else if (options_.upgrades) {
        applyUpgrades(*store_, *options_.upgrades);
    }
}

void GameApp::prepareAutoplay() {
    // The level is started as a level button starts it: its number stored and the fight's keys cleared.
    // The robot is whatever the store holds (the starting robot on a fresh store).
    ProgressStore& store = *store_;
    store.setInt(keys::kArenaLevelNumber, options_.level);
    game::clearFightKeys(store);
    engine_->values().get<game::GarageRunFlags>().fightStarted = true;
}

void GameApp::printAutoplayResult() {
    if (!options_.printResult) return;
    if (route_) {
        nlohmann::json r = route_->fight();
        r["level"] = options_.level;
        if (!r.contains("victory")) r["victory"] = false;
        for (const char* k : {"stars", "kills", "enemies", "coins", "crystals", "max_combo", "hits_dealt",
                              "hits_taken", "shots", "plasma_shots", "shield_uses", "pickups"})
            if (!r.contains(k)) r[k] = 0;
        for (const char* k : {"health", "damage_dealt", "damage_taken"})
            if (!r.contains(k)) r[k] = 0.0f;
        r["sim_seconds"] = engine_->time().time();
        r["wall_seconds"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        r["wallet_coins"] = store_->getInt(keys::kGlobalCoinsCount);
        r["wallet_crystals"] = store_->getInt(keys::kGlobalCrystalsCount);
        r["energy"] = store_->hasKey(keys::kEnergy) ? store_->getInt(keys::kEnergy) : 10;
        r["result_stars"] = store_->getInt(keys::numbered(keys::kArenaLevelNumber, options_.level));
        r["progress_saved"] = store_->unsavedChanges() == 0;
        std::cout << r.dump() << std::endl;
        return;
    }
    Scene* scene = engine_->currentScene();
    AutoplayBot* bot = scene ? findInScene<AutoplayBot>(*scene) : nullptr;
    nlohmann::json r = fightReport(*engine_, scene, bot && bot->victory());
    r["level"] = options_.level;
    r["sim_seconds"] = engine_->time().time();
    r["wall_seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    std::cout << r.dump() << std::endl;
}

void GameApp::applySettings() {
    if (appliedSettings_ == settings_.revision()) return;
    const bool first = appliedSettings_ == 0;
    appliedSettings_ = settings_.revision();
    if (audio_) {
        audio_->setMasterVolume(settings_.masterVolume());
        audio_->setSoundVolume(settings_.soundVolume());
    }
    // Only what changed is touched: a volume step leaves the renderer alone, and a quality change only
    // switches the shadow pass (nothing is built again, so the frame after it costs what any frame does).
    RenderSettings render = display_->renderer().settings();
    if (render.shadows != settings_.shadows()) {
        render.shadows = settings_.shadows();
        display_->renderer().setSettings(render);
    }
    // Screenshots keep the window's own size whatever the player chose.
    if (options_.screenshot.empty() && display_->window() &&
        display_->window()->fullscreen() != settings_.fullscreen()) {
        // The start takes the saved choice as it is; a change while playing switches behind a short fade,
        // since the window system may keep the game waiting on it.
        if (first)
            display_->setFullscreen(settings_.fullscreen());
        else
            display_->requestFullscreen(settings_.fullscreen());
    }
    if (!first) settings_.save(engine_->log());
}

bool GameApp::writeScreenshot() {
    std::string error;
    if (!display_->renderer().writePng(options_.screenshot, &error)) {
        std::cerr << "gearbrawl: cannot write the screenshot " << options_.screenshot << ": " << error
                  << "\n";
        return false;
    }
    engine_->log().infof("Screenshot written to {}", options_.screenshot);
    return true;
}

bool GameApp::startAudio() {
    Log& log = engine_->log();
    AudioOptions audioOptions;
    audioOptions.headless = headless_;
    audioOptions.offline = !options_.soundOut.empty();
    audio_ = createAudio(audioOptions, log);
    if (audioOptions.offline && !startRecording()) return false;
    // Headless runs need the clips' lengths, not their sound (unless the sound is recorded).
    SoundBank::load(contentDir() / "sounds", audio_->sampleRate(), log,
                    audio_->needsSamples() ? SoundBank::Render::Sound : SoundBank::Render::LengthOnly)
        .installInto(*audio_);
    engine_->setAudio(audio_.get());
    return true;
}

bool GameApp::startRecording() {
    auto* mixer = dynamic_cast<MixerAudio*>(audio_.get());
    if (!mixer) {
        std::cerr << "gearbrawl: cannot record the sound: the game's mixer did not start\n";
        return false;
    }
    recording_ = std::make_unique<MixRecorder>(*mixer, options_.soundOut);
    if (!recording_->open()) {
        std::cerr << "gearbrawl: cannot write the sound to " << options_.soundOut << ": "
                  << recording_->error() << "\n";
        recording_.reset();
        return false;
    }
    engine_->log().infof("audio: the mix is recorded to {} ({} Hz, 16-bit stereo); no sound device is opened",
                         options_.soundOut, mixer->sampleRate());
    return true;
}

bool GameApp::finishRecording() {
    if (!recording_) return true;
    const bool written = recording_->finish();
    if (!written) {
        std::cerr << "gearbrawl: the sound was not written to " << options_.soundOut << ": "
                  << recording_->error() << "\n";
    } else {
        const AudioStats& stats = audio_->stats();
        engine_->log().infof(
            "Sound written to {} ({:.2f} s; {} sounds started, {} merged into one starting with "
            "them, {} cut for a newer copy; at most {} channels and {} copies of one clip at once)",
            options_.soundOut, static_cast<double>(recording_->frames()) / audio_->sampleRate(),
            stats.started, stats.merged, stats.replaced, stats.mostVoices, stats.mostCopies);
    }
    recording_.reset();
    return written;
}

int GameApp::settleSaving(int code) {
    if (!store_) return code;
    store_->flush();
    const std::size_t unsaved = store_->unsavedChanges();
    if (unsaved == 0) return code;
    std::cerr << fmt::format(
        "gearbrawl: this run's progress could not be saved ({}); {} unsaved change{} lost\n",
        store_->saveProblem(), unsaved, unsaved == 1 ? " is" : "s are");
    // A failure that already has its own code keeps it; the unsaved progress is told above all the same.
    return code == exitcode::kOk ? exitcode::kUnsavedProgress : code;
}

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif
}  // namespace

void GameApp::exitWithoutTeardown(int code) {
    if (kLeakChecked) return;
    finish();
    // The database folds its journal back as on any exit, so the next start opens it as a normal exit
    // leaves it; nothing of the scene writes progress on its way out.
    store_.reset();
    lock_.release();
    if (engine_) engine_->log().flushIfDue(std::numeric_limits<double>::infinity());
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

void GameApp::finish() {
    if (finished_ || !engine_) return;
    finished_ = true;
    if (store_) store_->flush();
    saveGlyphCache();
}

namespace {
constexpr const char* kGlyphCacheFile = "glyph-atlas.bin";
}

void GameApp::loadGlyphCache() {
    // Only a window draws text; a headless run measures it and never bakes a glyph.
    if (headless_ || !display_) return;
    std::string why;
    if (display_->renderer().fonts().loadAtlasCache(dataDir_ / kGlyphCacheFile, why))
        engine_->log().debugf("Glyphs read from {} ({} of them)", kGlyphCacheFile,
                              display_->renderer().fonts().atlas().glyphCount());
    else
        engine_->log().debugf("Glyphs are baked as they are drawn: {}", why);
}

void GameApp::saveGlyphCache() {
    if (headless_ || !display_) return;
    std::string why;
    if (!display_->renderer().fonts().saveAtlasCache(why))
        engine_->log().warnf("Cannot keep the baked glyphs for the next start: {}", why);
}

void GameApp::noteFirstTextFrame() {
    if (textShown_ || headless_ || display_->renderer().stats().uiQuads == 0) return;
    textShown_ = true;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - created_).count();
    engine_->log().infof(
        "First frame with the interface (its text and panels) presented {:.1f} ms after the start ({} glyphs "
        "in the atlas)",
        ms, display_->renderer().fonts().atlas().glyphCount());
}

int GameApp::run() {
    int code = exitcode::kOk;
    if (!init(code)) return code;
    if (!options_.screenshot.empty() && !options_.frames) options_.frames = 30;
    while (runFrame()) {
    }
    if (!options_.screenshot.empty() && !writeScreenshot()) code = exitcode::kFailure;
    if (!finishRecording() && code == exitcode::kOk) code = exitcode::kFailure;
    if (route_ && route_->exitCode()) {
        std::cerr << "gearbrawl: " << route_->reason() << "\n";
        code = route_->exitCode();
    }
    code = settleSaving(code);
    std::string scenes;
    for (const auto& name : engine_->loadHistory()) scenes += (scenes.empty() ? "" : ", ") + name;
    std::cout << fmt::format("Scenes loaded: {}\n", scenes);
    std::cout << fmt::format("Ran {} frames, {:.2f} s of game time\n", frames_,
                             engine_->time().unscaledTime());
    if (options_.json && options_.autoplay) {
        printAutoplayResult();
    } else if (options_.json) {
        nlohmann::json result = nlohmann::json::object();
        if (Scene* scene = engine_->currentScene())
            for (GameObject* object : scene->objects())
                if (auto* report = object->getComponent<DemoReport>()) result = report->values;
        result["sim_seconds"] = engine_->time().time();
        std::cout << result.dump() << std::endl;
    }
    finish();
    return code;
}

}  // namespace gb::app
