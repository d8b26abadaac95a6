#pragma once

#include "app/GarageRoute.h"
#include "app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixRecorder.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/UserSettings.h"
#include "engine/runtime/Display.h"
#include "engine/store/InstanceLock.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/System.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace gb::app {

class AutoplayBot;

/// Exit codes of the program, part of the command-line contract.
namespace exitcode {
inline constexpr int kOk = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;
/// Another copy of the game holds the data directory.
inline constexpr int kDataDirInUse = 4;
/// The run ended with progress the store could not save (a full disk, a read-only save).
inline constexpr int kUnsavedProgress = 5;
}  // namespace exitcode

/// The default data directory: $XDG_DATA_HOME/gearbrawl, or ~/.local/share/gearbrawl.
std::filesystem::path defaultDataDir();

/// The game put together: engine, store, devices and scenes, run one frame per call.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    /// Opens the data directory, the store and the devices and loads the first scene; false with an exit
    /// code.
    bool init(int& exitCode);
    /// Runs one frame; false when the run is over.
    bool runFrame();
    /// init, then frames until the end; returns the exit code.
    int run();
    /// After run(): closes what has to be whole on disk (the store, the log, the lock) and ends the process
    /// with `code`, leaving the scene, the meshes and the window to the system, which takes them back at
    /// once. A build with a leak checker returns instead, so its runs still take everything apart.
    void exitWithoutTeardown(int code);

    Engine& engine() { return *engine_; }
    Input& input() { return input_; }
    ui::System& ui() { return ui_; }
    Display& display() { return *display_; }
    ManualDeviceServices& manualDevice() { return manualDevice_; }
    bool headless() const { return headless_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    void finish();
    /// Tries once more to save what is unsaved; says what is lost and gives kUnsavedProgress when the run
    /// ends with progress not on disk, `code` otherwise.
    int settleSaving(int code);
    bool openDisplay(int& exitCode);
    bool writeScreenshot();
    /// Makes the sound (a device, the silent backend, or the mixer of a --sound-out recording) with its
    /// clips; false (the reason on stderr) when the recording cannot be made.
    bool startAudio();
    /// Opens the --sound-out recording on the mixer; false (the reason on stderr) when it cannot be made.
    bool startRecording();
    /// Completes the recording; false (the reason on stderr) when the file could not be written.
    bool finishRecording();
    void applySettings();
    /// Fits the --loadout robot and buys the --upgrades levels in the store before the first scene.
    void applyAutoplayLoadout();
    void prepareAutoplay();
    void printAutoplayResult();
    /// Takes the glyphs earlier runs baked from the data directory, so the first frame draws text without
    /// baking it; and gives back the ones this run baked.
    void loadGlyphCache();
    void saveGlyphCache();
    /// Logs, once, how long the start took to the first presented frame with text on it.
    void noteFirstTextFrame();

    Options options_;
    bool headless_ = true;
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
    InstanceLock lock_;
    std::unique_ptr<ProgressStore> store_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<AudioSystem> audio_;
    /// With --sound-out: the mix rendered frame by frame into the file (it uses audio_, so it goes first).
    std::unique_ptr<MixRecorder> recording_;
    bool paused_ = false;
    UserSettings settings_;
    ui::System ui_;
    /// The bot of the arena now loaded (it lives and dies with that scene).
    AutoplayBot* bot_ = nullptr;
    std::unique_ptr<GarageRoute> route_;
    int framesAfterRoute_ = 0;
    std::uint64_t appliedSettings_ = 0;
    Input input_;
    SystemDeviceServices systemDevice_;
    ManualDeviceServices manualDevice_;
    LocalAnalytics analytics_;
    long frames_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
    bool textShown_ = false;
    bool finished_ = false;
};

}  // namespace gb::app
