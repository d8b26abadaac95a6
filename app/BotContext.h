#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gb {
class Engine;
class Input;
class Scene;
namespace ui {
class Screen;
}
namespace game {
class Enemy;
class RobotBody;
}  // namespace game
}  // namespace gb

namespace gb::app {

/// What the autoplay bot sees and means to do this frame, handed to each of its weapon habits in turn; a
/// habit may change the stick and the attack before the bot sends them, or press controls of its own.
struct BotContext {
    Engine& engine;
    Scene& scene;
    Input& input;
    /// The fight screen the controls are on; null before it exists.
    const ui::Screen* screen = nullptr;
    game::RobotBody& player;
    glm::vec3 me{0};
    /// The enemy the bot chose to fight and its distance (pelvis to pelvis); null when none is left.
    const game::Enemy* target = nullptr;
    float distance = 0;
    /// Whether the bot looked at the fight again this frame (a few times a second).
    bool looked = false;
    glm::vec2 stick{0};
    bool attack = false;
};

}  // namespace gb::app
