#pragma once

#include <algorithm>
#include <cstdint>

namespace gb {

/// Frame time, scaled time and the fixed physics step of one engine run.
/// During a physics step `deltaTime()` is the step length, as components expect.
class Time {
public:
    /// The project's physics step. Small enough for stiff joint drives to stay stable.
    static constexpr float kBaseFixedDeltaTime = 0.01f;
    /// A frame never advances the game by more than this, so a stalled frame cannot pile up physics steps.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled game time since the engine started, in seconds.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = std::clamp(step, 0.0001f, 0.1f); }
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    /// Restores the time scale and the physics step to the project's defaults.
    void resetScale() {
        timeScale_ = 1.0f;
        fixedDeltaTime_ = kBaseFixedDeltaTime;
    }

private:
    friend class Engine;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = kBaseFixedDeltaTime;
    double accumulator_ = 0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace gb
