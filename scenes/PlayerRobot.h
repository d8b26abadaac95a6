#pragma once

#include <glm/vec3.hpp>

namespace gb {
class GameObject;
class Scene;
namespace ui {
class Button;
class Element;
class Joystick;
}  // namespace ui
namespace game {
class RobotAssembly;
class FightCamera;
class RobotDrive;
class RobotBody;
class PelvisSteering;
struct RobotBuild;
}  // namespace game
}  // namespace gb

namespace gb::scenes {

/// The parts of the player's robot and its fight screen that demos and tests reach.
struct PlayerRobotParts {
    game::RobotBody* body = nullptr;
    game::RobotDrive* move = nullptr;
    game::PelvisSteering* steering = nullptr;
    game::FightCamera* camera = nullptr;
    game::RobotAssembly* assembly = nullptr;
    ui::Joystick* joystick = nullptr;
    ui::Button* attackButton = nullptr;
    /// The holder of the eight direction markers.
    GameObject* markers = nullptr;
};

/// Where the player's robot stands when a fight starts: back from the arena's centre, facing it.
inline constexpr glm::vec3 kPlayerSpawn{0.0f, 0.0f, -5.0f};

/// Puts the player's fight into an arena: the floor and wall colliders of an arena `halfSize` metres from
/// its centre to each wall, the player's physical robot wearing every model (all hidden until assembly
/// shows the active ones), its drive and steering with the eight direction markers, the fight camera on the
/// scene's "Main Camera", and the fight screen's joystick, attack button and camera drag area (the
/// heavy-punch flash is the fight HUD's).
PlayerRobotParts buildPlayerRobot(Scene& scene, GameObject& arenaRoot, float halfSize,
                                  glm::vec3 spawn = kPlayerSpawn);

/// Static colliders of an arena's floor and its four walls.
void addArenaColliders(Scene& scene, GameObject& parent, float halfSize);

/// The drive of a built robot as the player's fight attaches it: RobotDrive and AttackInput on its root,
/// PelvisSteering on its pelvis with the eight markers under `markersParent`, turned by `camera`'s heading;
/// the joystick handle may be null. Returns the markers' holder.
GameObject& attachPlayerDrive(Scene& scene, game::RobotBody& body, const game::RobotBuild& build,
                              GameObject* camera, ui::Element* joystickHandle,
                              game::RobotDrive** move = nullptr, game::PelvisSteering** steering = nullptr);

}  // namespace gb::scenes
