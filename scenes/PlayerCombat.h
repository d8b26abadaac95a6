#pragma once

#include "scenes/FightHud.h"
#include "scenes/PlayerRobot.h"

namespace gb::scenes {

/// Charge units the player's battery loses per second of fight.
inline constexpr float kPlayerBatteryDrain = 0.6f;

/// Gives the player's robot its health and battery: PlayerHealth on its root (the battery drives its joints'
/// springs), a PlayerPartHealth on every head, body, hands and legs model (the shown ones add up the full
/// health) and a PlayerHitSensor on every piece that feels hits, with their sparks.
void attachPlayerCombat(Scene& scene, const PlayerRobotParts& player, const FightHud& hud);

}  // namespace gb::scenes
