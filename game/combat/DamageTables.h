#pragma once

#include "game/combat/CollisionTags.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gb {
class Engine;
}

namespace gb::game {

/// The damage per unit of hit weight that each striking tag deals, read from content/robots/damage.json:
/// the player's hands, clubs and shots against enemy robots, and the enemies' against the player's robot.
/// A family's entry n − 1 is the tag with number n ("PlayerHand3" is playerHands[2]).
struct DamageTables {
    std::array<float, tags::kPlayerHandCount> playerHands{};
    std::array<float, tags::kClubCount> clubs{};
    std::array<float, tags::kWeaponBulletCount> weaponBullets{};
    std::array<float, tags::kShoulderWeaponBulletCount> shoulderWeaponBullets{};

    std::array<float, tags::kEnemyHandCount> enemyHands{};
    std::array<float, tags::kEnemyClubCount> enemyClubs{};
    std::array<float, tags::kEnemyBulletCount> enemyBullets{};
    /// The unnumbered "EnemyHand", the shotgun's pellets and the axe.
    float bareEnemyHand = 0;
    float shotgunBullet = 0;
    float axe = 0;

    /// Reads and validates a file. Every fault, naming the file, the field and the value, is added to
    /// `faults`; a file with any gives nothing.
    static std::optional<DamageTables> load(const std::filesystem::path& file,
                                            std::vector<std::string>& faults);
    /// Flat damage for when the file cannot be used: every strike of the player deals 10, every strike of
    /// an enemy 1, so fights can still be won and lost.
    static DamageTables fallback();
    /// The tables of an engine run, read from the content folder on first use (faults go to the log).
    static const DamageTables& shared(Engine& engine);
};

}  // namespace gb::game
