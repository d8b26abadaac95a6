#pragma once

#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>

#include <string>

namespace gb {
class Engine;
class GameObject;
class Input;
}  // namespace gb

namespace gb::app {

class AutoplayBot;

/// The bot's way through the game from a cold start, as a person taps it: skip the intro, open the level
/// map from the garage menu, press the level's button, fight, leave by the victory or defeat panel, and
/// collect the result in the garage. It taps buttons where the interface draws them.
class GarageRoute {
public:
    explicit GarageRoute(int level) : level_(level) {}

    /// Gives this frame's input; call at the start of a frame, before the interface reads the input.
    void drive(Engine& engine, Input& input, AutoplayBot* bot);
    bool finished() const { return step_ == Step::Done; }
    /// 0 when the route went through; 3 when the level was locked or there was no fight energy.
    int exitCode() const { return exitCode_; }
    const std::string& reason() const { return reason_; }
    /// What the fight reported when it ended, before the garage took over.
    const nlohmann::json& fight() const { return fight_; }

private:
    enum class Step { Intro, Menu, Map, Level, Fight, LeaveFight, Collect, Done };
    bool tap(Engine& engine, Input& input, const char* name);
    void fail(std::string why);
    void wait(Engine& engine, double seconds);
    bool waiting(Engine& engine) const;

    int level_;
    Step step_ = Step::Intro;
    double until_ = 0;
    int tries_ = 0;
    bool releasePending_ = false;
    int exitCode_ = 0;
    std::string reason_;
    nlohmann::json fight_ = nlohmann::json::object();
};

}  // namespace gb::app
