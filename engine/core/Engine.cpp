/*
 * Drives the game one frame at a time and owns the single live scene. A load is only a request:
 * loadScene checks and stores the index, and applySceneLoad swaps scenes at the end of the frame,
 * or at once when no scene exists. Inside a frame the time deltas are set first, then come the
 * physics steps, then the update phases, all on the same scene.
 */
#include "engine/core/Engine.h"

#include <algorithm>

namespace gb {

Engine::Engine(std::uint32_t seed, LogLevel consoleLevel) : log_(consoleLevel), random_(seed) {}

Engine::~Engine() {
    // Dropping the scene in the body destroys it while every engine member is still alive;
    // history_ and pendingScene_ are declared after scene_ and would otherwise go first.
    if (scene_) scene_->unload();
    scene_.reset();
}

void Engine::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    // Registering index 3 first makes four entries; 0 to 2 keep an empty builder, which loadScene
    // refuses.
    if (static_cast<std::size_t>(buildIndex) >= scenes_.size()) scenes_.resize(buildIndex + 1);
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

int Engine::sceneIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Engine::sceneName(int buildIndex) const {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes_.size()) return {};
    return scenes_[buildIndex].name;
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes_.size() ||
        !scenes_[buildIndex].build) {
        log_.errorf("There is no scene with build index {}", buildIndex);
        return;
    }
    // A second request in the same frame overwrites the first, so the last one wins.
    pendingScene_ = buildIndex;
    if (!scene_) applySceneLoad();
}

void Engine::applySceneLoad() {
    if (!pendingScene_) return;
    const int index = *pendingScene_;
    // Cleared before the build, so a request made by the builder survives for the next call.
    pendingScene_.reset();
    if (scene_) {
        scene_->unload();
        scene_.reset();
    }
    const SceneEntry& entry = scenes_[index];
    scene_ = std::make_unique<Scene>(*this, index, entry.name);
    entry.build(*scene_);
    history_.push_back(entry.name);
    log_.infof("Loaded scene {} ({})", index, entry.name);
    scene_->finishBuild();
    if (onSceneLoaded) onSceneLoaded(*scene_);
    // A scene that asks for another while it is being built gets it at the end of its first frame.
}

void Engine::frame(float unscaledDelta) {
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, Time::kMaxDeltaTime);
    time_.unscaledDeltaTime_ = unscaledDelta;
    time_.unscaledTime_ += unscaledDelta;
    time_.deltaTime_ = unscaledDelta * time_.timeScale_;
    ++time_.frameCount_;
    lastFrameSteps_ = 0;

    Scene* scene = scene_.get();
    if (scene) {
        scene->runFirstUpdates();
        time_.time_ += time_.deltaTime_;
        // Physics steps catch up with the scaled time that this frame added.
        time_.accumulator_ += time_.deltaTime_;
        // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to
        // the next frame.
        while (time_.accumulator_ >= time_.fixedDeltaTime_ && lastFrameSteps_ < maxStepsPerFrame) {
            time_.accumulator_ -= time_.fixedDeltaTime_;
            time_.inFixedStep_ = true;
            scene->runPhysicsStep();
            if (auto* physics = scene->physics()) physics->step(time_.fixedDeltaTime_);
            time_.inFixedStep_ = false;
            scene->afterPhysicsStep();
            ++time_.fixedStepCount_;
            ++lastFrameSteps_;
            scene->runFirstUpdates();
        }
        // At the cap, the backlog is cut to one step at most: 0.2 left over with a 0.02 step
        // becomes 0.02.
        if (lastFrameSteps_ == maxStepsPerFrame)
            time_.accumulator_ = std::min(time_.accumulator_, static_cast<double>(time_.fixedDeltaTime_));
        scene->runFirstUpdates();
        scene->runFrame();
        scene->runScheduled();
        scene->runAfterFrame();
        scene->endOfFrame();
    } else {
        time_.time_ += time_.deltaTime_;
    }
    // The swap must follow the last use of the local scene pointer, because it destroys that
    // scene.
    applySceneLoad();
    // Unscaled time keeps the log flushing while a time scale of zero holds the game still.
    log_.flushIfDue(time_.unscaledTime_);
}

}  // namespace gb
