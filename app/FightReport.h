#pragma once

#include <nlohmann/json.hpp>

namespace gb {
class Engine;
class Scene;
}  // namespace gb

namespace gb::app {

/// The fight's result as the autoplay prints it: outcome, stars, kills, the fight's coins and crystals, the
/// robot's health left and the fight's hit statistics (keys documented in the README; tools rely on them).
/// `victory` is the bot's verdict, passed in because only the bot knows when the fight ended.
nlohmann::json fightReport(Engine& engine, Scene* arena, bool victory);

}  // namespace gb::app
