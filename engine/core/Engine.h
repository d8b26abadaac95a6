#pragma once

#include "engine/core/Log.h"
#include "engine/core/ProgramValues.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gb {

class AnalyticsService;
class AudioSystem;
class DeviceServices;
class Input;
class ProgressStore;
class Renderer;
class UiSystem;
class UserSettings;

/// Builds the contents of a scene into a fresh, empty Scene.
using SceneBuilder = std::function<void(Scene&)>;

/// The services a running game reaches through its components. The platform backends are owned by the app
/// and installed here; tests install fakes. Everything here is per instance, so two engines never share
/// state.
class Engine {
public:
    explicit Engine(std::uint32_t seed = 1, LogLevel consoleLevel = LogLevel::Info);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    ProgramValues& values() { return values_; }

    ProgressStore& store() const { return *store_; }
    Input& input() const { return *input_; }
    AudioSystem& audio() const { return *audio_; }
    DeviceServices& device() const { return *device_; }
    Renderer& renderer() const { return *renderer_; }
    AnalyticsService& analytics() const { return *analytics_; }
    UserSettings& settings() const { return *settings_; }
    bool hasSettings() const { return settings_ != nullptr; }
    bool hasStore() const { return store_ != nullptr; }
    bool hasInput() const { return input_ != nullptr; }
    bool hasAudio() const { return audio_ != nullptr; }
    bool hasRenderer() const { return renderer_ != nullptr; }
    bool hasDevice() const { return device_ != nullptr; }
    void setStore(ProgressStore* store) { store_ = store; }
    void setInput(Input* input) { input_ = input; }
    void setAudio(AudioSystem* audio) { audio_ = audio; }
    void setDevice(DeviceServices* device) { device_ = device; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    void setAnalytics(AnalyticsService* analytics) { analytics_ = analytics; }
    void setSettings(UserSettings* settings) { settings_ = settings; }

    /// Registers the scene at a build index with a name ("intro", "garage", "arena1" …).
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneIndexOf(std::string_view name) const;
    std::string sceneName(int buildIndex) const;
    std::size_t sceneCount() const { return scenes_.size(); }
    /// Asks for a scene; it replaces the current one at the end of this frame (or at once when none runs).
    void loadScene(int buildIndex);
    Scene* currentScene() const { return scene_.get(); }
    /// Names of the scenes loaded so far in this run, in order.
    const std::vector<std::string>& loadHistory() const { return history_; }
    /// Called after each scene load with the new scene, for the app's own bookkeeping.
    std::function<void(Scene&)> onSceneLoaded;

    /// Runs one frame that advanced `unscaledDelta` seconds of real (or simulated) time: physics steps as the
    /// scaled time allows, update, scheduled calls and routines, late update, removals, then a scene change.
    void frame(float unscaledDelta);
    /// Physics steps run in the last frame.
    int lastFrameSteps() const { return lastFrameSteps_; }
    /// Most physics steps one frame may run; time beyond them is dropped, so a slow frame cannot snowball.
    int maxStepsPerFrame = 8;

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void applySceneLoad();
    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };

    Log log_;
    Time time_;
    Random random_;
    ProgramValues values_;
    ProgressStore* store_ = nullptr;
    Input* input_ = nullptr;
    AudioSystem* audio_ = nullptr;
    DeviceServices* device_ = nullptr;
    Renderer* renderer_ = nullptr;
    AnalyticsService* analytics_ = nullptr;
    UserSettings* settings_ = nullptr;
    std::vector<SceneEntry> scenes_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pendingScene_;
    std::vector<std::string> history_;
    int lastFrameSteps_ = 0;
    bool quitRequested_ = false;
};

}  // namespace gb
