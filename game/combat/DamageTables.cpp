/*
 * Turns damage.json into damage numbers per striking tag, split into strikes on enemies and
 * strikes on the player. load checks the field names, fills the numbered families through
 * readFamily and returns nothing if the reader is not ok, so partly read tables are not handed
 * out. shared wraps this for the running game: its first call loads the file or falls back to flat
 * values, and later calls return the stored result.
 */
#include "game/combat/DamageTables.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <memory>
#include <span>

namespace gb::game {
namespace {

/// No hit in the game comes near this; a bigger number is a typo.
constexpr float kMaxDamage = 100000.0f;

/// A family's damage, one number per tag of the family, in tag order.
void readFamily(const ContentReader& families, std::string_view prefix, std::span<float> out) {
    const ContentReader list = families.child(prefix);
    // A missing list adds no fault here and leaves the family at the values it came in with.
    if (!list.present()) return;
    // The length must match exactly, and a bad list is rejected before anything is written, so a
    // family is not half filled by a short one.
    if (!list.isArray() || list.size() != out.size()) {
        families.fault(prefix, fmt::format("must list the damage of {}1 … {}{}, not {}", prefix, prefix,
                                           out.size(), ContentReader::shown(list.json())));
        return;
    }
    // Index 0 belongs to the tag numbered 1, so PlayerHand3 takes its damage from index 2.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = list.at(i).number("", 0.0f, kMaxDamage);
}

struct SharedDamageTables {
    std::shared_ptr<const DamageTables> tables;
};

}  // namespace

std::optional<DamageTables> DamageTables::load(const std::filesystem::path& file,
                                               std::vector<std::string>& faults) {
    const ContentReader root = ContentReader::load(file);
    // Nothing returns early between here and the ok check, so one load can report several
    // mistakes.
    DamageTables t;
    root.onlyFields({"about", "againstEnemies", "againstPlayer"});

    const ContentReader enemies = root.child("againstEnemies");
    enemies.onlyFields({"families"});
    const ContentReader enemyFamilies = enemies.child("families");
    enemyFamilies.onlyFields({tags::kPlayerHandPrefix, tags::kClubPrefix, tags::kWeaponBulletPrefix,
                              tags::kShoulderWeaponBulletPrefix});
    readFamily(enemyFamilies, tags::kPlayerHandPrefix, t.playerHands);
    readFamily(enemyFamilies, tags::kClubPrefix, t.clubs);
    readFamily(enemyFamilies, tags::kWeaponBulletPrefix, t.weaponBullets);
    readFamily(enemyFamilies, tags::kShoulderWeaponBulletPrefix, t.shoulderWeaponBullets);

    const ContentReader player = root.child("againstPlayer");
    player.onlyFields({"families", "tags"});
    const ContentReader playerFamilies = player.child("families");
    playerFamilies.onlyFields({tags::kEnemyHandPrefix, tags::kEnemyClubPrefix, tags::kEnemyBulletPrefix});
    readFamily(playerFamilies, tags::kEnemyHandPrefix, t.enemyHands);
    readFamily(playerFamilies, tags::kEnemyClubPrefix, t.enemyClubs);
    readFamily(playerFamilies, tags::kEnemyBulletPrefix, t.enemyBullets);
    const ContentReader single = player.child("tags");
    single.onlyFields({tags::kEnemyHand, tags::kShotgunBullet, tags::kAxeEnemy});
    t.bareEnemyHand = single.number(tags::kEnemyHand, 0.0f, kMaxDamage);
    t.shotgunBullet = single.number(tags::kShotgunBullet, 0.0f, kMaxDamage);
    t.axe = single.number(tags::kAxeEnemy, 0.0f, kMaxDamage);

    // Handed over before the check, so the caller gets the reasons even when no tables come back.
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    if (!root.ok()) return std::nullopt;
    return t;
}

DamageTables DamageTables::fallback() {
    // The warning in shared quotes these values, 10 and 1, so change both together.
    DamageTables t;
    t.playerHands.fill(10);
    t.clubs.fill(10);
    t.weaponBullets.fill(10);
    t.shoulderWeaponBullets.fill(10);
    t.enemyHands.fill(1);
    t.enemyClubs.fill(1);
    t.enemyBullets.fill(1);
    t.bareEnemyHand = t.shotgunBullet = t.axe = 1;
    return t;
}

const DamageTables& DamageTables::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedDamageTables>();
    // The fallback is stored too, so a bad file is read and reported once per slot, not on every
    // call.
    if (!slot.tables) {
        std::vector<std::string> faults;
        std::optional<DamageTables> loaded = load(contentDir() / "robots" / "damage.json", faults);
        for (const std::string& fault : faults) engine.log().error(fault);
        if (!loaded) {
            engine.log().warn(
                "Using flat built-in damage: every strike of the player deals 10, of an enemy 1");
            loaded = fallback();
        }
        slot.tables = std::make_shared<const DamageTables>(std::move(*loaded));
    }
    // The reference stays valid only while the slot keeps these tables.
    return *slot.tables;
}

}  // namespace gb::game
