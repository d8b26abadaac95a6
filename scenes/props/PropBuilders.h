#pragma once

#include "game/levels/PropData.h"

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {
class Knockdown;
class PunchImage;
class RobotBody;
}  // namespace gb::game

namespace gb::scenes {

struct PropTuning;

/// The builders of the arena's props, one file per family: pickups, the four traps, and the fighters' hit
/// feedback (the punch image, the punch sound, the knockdown sensor).
namespace props {

/// A pickup floating over its spot in the layout: a glowing sphere with the icon of its kind, its trigger,
/// sound and taking effect.
GameObject& buildPickup(Scene& scene, GameObject& layout, const game::PickupData& data,
                        const PropTuning& tuning);

/// A trap of any kind, standing on its spot in the layout, turned to its heading.
GameObject& buildTrap(Scene& scene, GameObject& layout, const game::TrapData& data, const PropTuning& tuning);
GameObject& buildHammer(Scene& scene, GameObject& trap, const game::TrapData& data, const PropTuning& tuning);
GameObject& buildRotator(Scene& scene, GameObject& trap, const game::TrapData& data,
                         const PropTuning& tuning);
GameObject& buildSaw(Scene& scene, GameObject& trap, const game::TrapData& data, const PropTuning& tuning);
GameObject& buildSnare(Scene& scene, GameObject& trap, const game::TrapData& data, const PropTuning& tuning);

/// The comic punch images over the fight screen's panels.
game::PunchImage& buildPunchImage(Scene& scene, GameObject& panels);
/// A knockdown sensor on a robot's pelvis, softening all of its joints.
game::Knockdown& addKnockdownSensor(game::RobotBody& robot, const PropTuning& tuning);

}  // namespace props
}  // namespace gb::scenes
