#pragma once

namespace gb {
class Engine;
}

namespace gb::game {

/// The one way out of an arena: asks for the scene, then resets what a fight leaves behind — the enemy
/// total and the won mark, the slowed time and fine physics step of aiming or a tutorial, and the aiming
/// flag — so the garage never runs slowed and the next fight never starts aiming.
void leaveArena(Engine& engine, int buildIndex);

}  // namespace gb::game
