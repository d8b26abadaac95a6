#pragma once

#include <charconv>
#include <string>
#include <string_view>

/// The game's collision tags: the short strings on scene objects that say what struck what. Every tag any
/// component compares is named here, so a typo is a compile error instead of a hit that silently never
/// counts. Numbered families append the number in plain decimal to their prefix ("PlayerHand" and 3 give
/// "PlayerHand3").
namespace gb::game::tags {

// --- What an object is ---
/// The physics parts of the player's robot.
inline constexpr std::string_view kPlayer = "Player";
/// The hand objects of the player's own robot (its hit sensors show no spark for them).
inline constexpr std::string_view kHand = "Hand";
/// Enemy robot objects.
inline constexpr std::string_view kEnemy = "Enemy";
/// Enemy hand parts; also the weakest striking tag against the player.
inline constexpr std::string_view kEnemyHand = "EnemyHand";
/// The enemy head part.
inline constexpr std::string_view kEnemyHead = "EnemyHad";
/// The arena floor.
inline constexpr std::string_view kGround = "Ground";
/// Objects that knock a robot down when they enter its knockdown trigger.
inline constexpr std::string_view kHurt = "Hurt";
/// Pickup spheres, one tag per kind.
inline constexpr std::string_view kEnergyBoost = "EnergyBoost";
inline constexpr std::string_view kHealthBoost = "HealthBoost";
inline constexpr std::string_view kCoinsBoost = "CoinsBoost";
inline constexpr std::string_view kBulletBoost = "BulletBoost";

// --- Striking tags that damage enemy robots ---
/// The player's punching hands by hands model: "PlayerHand1" … "PlayerHand12".
inline constexpr std::string_view kPlayerHandPrefix = "PlayerHand";
inline constexpr int kPlayerHandCount = 12;
/// The player's right hand with a club fitted, by club model: "Dubina1" … "Dubina7".
inline constexpr std::string_view kClubPrefix = "Dubina";
inline constexpr int kClubCount = 7;
/// Bullets of the player's seven guns: "WeaponBullet1" … "WeaponBullet7".
inline constexpr std::string_view kWeaponBulletPrefix = "WeaponBullet";
inline constexpr int kWeaponBulletCount = 7;
/// Shots of the five shoulder weapons: "ShoulderWeaponBullet1" … "ShoulderWeaponBullet5".
inline constexpr std::string_view kShoulderWeaponBulletPrefix = "ShoulderWeaponBullet";
inline constexpr int kShoulderWeaponBulletCount = 5;
/// The hammer trap; it hurts both sides by a share of full health.
inline constexpr std::string_view kHammerA4 = "MolotA4";
/// A plasma shot: no damage of its own, only its sound.
inline constexpr std::string_view kPlasmaBullet = "PlazmaBullet";

// --- Striking tags that damage the player's robot ---
/// Enemy punching hands by enemy hands model: "EnemyHand1" … "EnemyHand24" (the bare "EnemyHand" too).
inline constexpr std::string_view kEnemyHandPrefix = "EnemyHand";
inline constexpr int kEnemyHandCount = 24;
/// Enemy clubs: "EnemyDubina1" … "EnemyDubina7".
inline constexpr std::string_view kEnemyClubPrefix = "EnemyDubina";
inline constexpr int kEnemyClubCount = 7;
/// Enemy gun bullets: "EnemyBullet1" … "EnemyBullet7".
inline constexpr std::string_view kEnemyBulletPrefix = "EnemyBullet";
inline constexpr int kEnemyBulletCount = 7;
/// The enemy shotgun's pellets.
inline constexpr std::string_view kShotgunBullet = "DrobBullet";
/// The enemy axe.
inline constexpr std::string_view kAxeEnemy = "AxeEnemy";

/// A tag of a numbered family.
inline std::string numbered(std::string_view prefix, int number) {
    std::string tag(prefix);
    tag += std::to_string(number);
    return tag;
}

/// The number of `tag` in the family `prefix` when it is "prefix" followed by 1 … `count` written plainly
/// (no sign, no leading zero); 0 otherwise. "PlayerHand12" in the PlayerHand family is 12; "PlayerHand" and
/// "PlayerHand013" are 0.
inline int familyNumber(std::string_view tag, std::string_view prefix, int count) {
    if (tag.size() <= prefix.size() || tag.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = tag.substr(prefix.size());
    if (digits.front() < '1' || digits.front() > '9') return 0;
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return n <= count ? n : 0;
}

/// Whether `tag` is one of the five shoulder-weapon shots (they strike an enemy hand harder).
inline bool isShoulderWeaponBullet(std::string_view tag) {
    return familyNumber(tag, kShoulderWeaponBulletPrefix, kShoulderWeaponBulletCount) > 0;
}

}  // namespace gb::game::tags
