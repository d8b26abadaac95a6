#pragma once

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {
class RobotBody;
}

namespace gb::scenes {

struct FightHud;
struct PlayerRobotParts;

// What an arena adds to the fighters beyond their fists: each builder dresses the player's robot and the
// fight screen with one weapon (or the arena's props), and the enemy template with its side of it. They run
// after the robot, its combat and the HUD exist; the enemy steps run on the template before copies are made.

/// The gun: its magazine and counter, the bullets, the hands/gun switch and its buttons.
void attachPlayerGun(Scene& scene, const PlayerRobotParts& player, const FightHud& hud);
/// An enemy's gun, firing when its shooting animation says so.
void addEnemyGun(Scene& scene, GameObject& enemyRoot, game::RobotBody& enemy);

/// The shoulder weapon: its recharge, the button, the aiming panel and the homing shot.
void attachPlayerPlasma(Scene& scene, const PlayerRobotParts& player, const FightHud& hud);
/// An enemy's target marker, shown while the player aims.
void addEnemyTargetMark(Scene& scene, GameObject& enemyRoot, game::RobotBody& enemy);

/// The shield: the piece on the robot, its button and recharge.
void attachPlayerShield(Scene& scene, const PlayerRobotParts& player, const FightHud& hud);

/// The arena's pickups, traps and knockdown volumes, and the fighters' hit images and sounds.
void addArenaProps(Scene& scene, GameObject& arenaRoot, const PlayerRobotParts& player, const FightHud& hud);
/// What an enemy robot needs to be knocked down and to sound its blows and steps.
void addEnemyProps(Scene& scene, GameObject& enemyRoot, game::RobotBody& enemy);

}  // namespace gb::scenes
