/*
 * Turns an arena's JSON file into level layouts: spawn points, robots, waves and props, with
 * defaults filled in from the enemy tables. Reading goes from the arena header to each level and
 * from there to each robot, and the readers report mistakes as faults on the ContentReader while
 * carrying on with a stand-by value, so one pass can collect many messages. A fault in the header
 * gives no levels at all; a fault inside a level drops that level and keeps the others. The result
 * carries both the accepted levels, sorted by number, and the messages.
 */
#include "game/levels/ArenaLevelData.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyTables.h"
#include "game/flow/LevelTable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace gb::game {

namespace {

// Models are numbered from 0, so the last one is the count less one.
constexpr int kLastEnemyModel = EnemySpawner::kBodyModels - 1;
constexpr int kEnemyHandsModels = 24;
// Weapon 0 means bare hands, 1 … 7 are clubs and 8 … 14 are guns; the checks and draw bounds in
// readEnemy depend on this split.
constexpr int kLastWeapon = 14;

// readLevel passes this list to onlyFields, so a field newly read from a level needs its name here
// as well.
constexpr std::string_view kLevelFields[] = {
    "level", "maxEnemyCountOnLVL", "spawnPoints", "bossPoint", "enemies", "waves", "pickups", "traps"};
constexpr std::string_view kEnemyFields[] = {"isRandom",
                                             "isBoss",
                                             "isFromWave",
                                             "entrance",
                                             "bossName",
                                             "armament",
                                             "model",
                                             "bodyNum",
                                             "headNum",
                                             "pelvisNum",
                                             "handsNum",
                                             "weaponsNum",
                                             "hp",
                                             "coinsWin",
                                             "distanceToPunch",
                                             "runMaxSpeedAnimator",
                                             "punchMaxSpeedAnimator",
                                             "legsMaxSpeedAcceleration",
                                             "maxDragValue",
                                             "maxBodyPartCount",
                                             "maxDubinaCount",
                                             "maxWeaponCount"};

/// A point [x, z] on the floor or [x, y, z], inside the arena.
glm::vec3 readPoint(const ContentReader& p) {
    // A wrong shape is reported and the origin returned, so that the caller can go on to the next
    // point; the fault, not the returned point, is what marks the level as unusable.
    if (!p.isArray() || (p.size() != 2 && p.size() != 3)) {
        p.fault("",
                fmt::format("must be [x, z] or [x, y, z] in metres, not {}", ContentReader::shown(p.json())));
        return glm::vec3(0);
    }
    auto coordinate = [&](std::size_t i, float min, float max) {
        const auto& v = p.json()[i];
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            p.fault("", fmt::format("coordinate {} must be a number, not {}", i, ContentReader::shown(v)));
            return 0.0f;
        }
        // A number past a float's range is outside before it becomes one (it would read as inf).
        const double d = v.get<double>();
        // Twice the upper limit is a finite number sure to fail the range check: a height of 1e300
        // becomes 20 against the limit 10. The message prints the original JSON value, so the
        // substitute does not show there.
        const float f = std::abs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : 2 * max;
        if (f < min || f > max)
            p.fault("",
                    fmt::format("{} lies outside the arena ({} … {})", ContentReader::shown(v), min, max));
        return f;
    };
    const float x = coordinate(0, -kArenaHalfSize, kArenaHalfSize);
    // With two numbers the second is z, not y: [3, −4] becomes (3, 0, −4), while [3, 1, −4]
    // becomes (3, 1, −4). Height is limited to 0 … 10.
    if (p.size() == 2) return {x, 0, coordinate(1, -kArenaHalfSize, kArenaHalfSize)};
    return {x, coordinate(1, 0, 10), coordinate(2, -kArenaHalfSize, kArenaHalfSize)};
}

/// The armament, or nothing (and a fault) when it is none of the three.
std::optional<EnemyArmament> readArmament(const ContentReader& e) {
    const std::size_t before = e.faultCount();
    const std::string kind = e.stringOr("armament", "hand");
    if (kind == "hand") return EnemyArmament::Hand;
    if (kind == "club") return EnemyArmament::Club;
    if (kind == "gun") return EnemyArmament::Gun;
    // An unchanged count means that stringOr found nothing to report, so the text itself is the
    // mistake; otherwise a second message for the same field is avoided.
    if (e.faultCount() == before)
        e.fault("armament", fmt::format("must be \"hand\", \"club\" or \"gun\", not \"{}\"", kind));
    return std::nullopt;
}

int readHands(const ContentReader& e, int fallback) {
    if (!e.has("handsNum")) return fallback;
    const auto& v = e.child("handsNum").json();
    // Zero is picked out before the range check to give the reason for it instead of a bare range
    // message.
    if (v.is_number_integer() && v.get<long long>() == 0) {
        e.fault("handsNum", "hands model 0 has no striking tag; an enemy needs hands 1 … 24");
        return fallback;
    }
    return e.integer("handsNum", 1, kEnemyHandsModels);
}

/// A boss's entrance and name; other robots have neither.
void readBossFields(const ContentReader& e, EnemySpawnData& d) {
    for (const char* bossOnly : {"entrance", "bossName"})
        if (!d.isBoss && e.has(bossOnly)) e.fault(bossOnly, "only a boss (\"isBoss\": true) has this");
    // Ordinary robots stop here, after any boss-only field has been faulted, and keep an empty
    // entrance and name.
    if (!d.isBoss) return;
    const std::size_t before = e.faultCount();
    d.entrance = e.stringOr("entrance", "");
    // An empty entrance is accepted and means "not given"; readLevel later fills it in with the
    // door or the gate.
    if (e.faultCount() == before && !d.entrance.empty() && d.entrance != "door" && d.entrance != "gate") {
        e.fault("entrance", fmt::format("must be \"door\" or \"gate\", not \"{}\"", d.entrance));
        d.entrance.clear();
    }
    // A fresh count is taken so that a fault in the entrance does not suppress the check of the
    // name.
    const std::size_t beforeName = e.faultCount();
    d.bossName = e.stringOr("bossName", "");
    if (e.faultCount() == beforeName && d.bossName.size() > 24) {
        e.fault("bossName", fmt::format("at most 24 characters fit the boss bar, not {}", d.bossName.size()));
        d.bossName.clear();
    }
}

/// A random robot takes its health, coins and legs from the row of the model it draws, and a club's reach
/// or a gun's reach and tempo from its weapon: a number given for one of those would be dropped without a
/// word, so the level would not be the one its file shows.
void faultNumbersTheDrawReplaces(const ContentReader& e, std::optional<EnemyArmament> armament) {
    for (const char* fromRow :
         {"hp", "coinsWin", "runMaxSpeedAnimator", "legsMaxSpeedAcceleration", "maxDragValue"})
        if (e.has(fromRow))
            e.fault(
                fromRow,
                "a random robot takes this from the row of the model it draws (robots/enemies.json); leave "
                "it out or make the robot fixed");
    // Without a known armament it is unclear which weapon numbers would be replaced, so none are
    // faulted. A bare-handed robot draws no weapon and may set both its reach and its tempo.
    if (!armament || *armament == EnemyArmament::Hand) return;
    const bool gun = *armament == EnemyArmament::Gun;
    const std::string_view weapon = gun ? "gun" : "club";
    const std::string reason =
        fmt::format("a random {} robot takes this from the {} it draws; leave it out", weapon, weapon);
    if (e.has("distanceToPunch")) e.fault("distanceToPunch", reason);
    // A drawn club replaces only the reach, so a random club robot may still give its own punch
    // tempo.
    if (gun && e.has("punchMaxSpeedAnimator")) e.fault("punchMaxSpeedAnimator", reason);
}

// Reads the common fields first, then either the draw bounds of a random robot or the fixed models
// and weapon of the others, and last the strength numbers. The order is needed because the
// defaults for the strength numbers depend on the body model and the weapon read before them.
EnemySpawnData readEnemy(const ContentReader& e, const EnemyTables& tables) {
    e.onlyFields(kEnemyFields);
    EnemySpawnData d;
    d.isRandom = e.booleanOr("isRandom", false);
    d.isBoss = e.booleanOr("isBoss", false);
    d.isFromWave = e.booleanOr("isFromWave", false);
    const std::optional<EnemyArmament> armament = readArmament(e);
    // An unreadable armament continues as bare hands, while the optional keeps the fact that it
    // was unreadable for the checks below.
    d.armament = armament.value_or(EnemyArmament::Hand);
    readBossFields(e, d);

    if (d.isRandom) {
        for (const char* fixedOnly : {"model", "bodyNum", "headNum", "pelvisNum", "handsNum", "weaponsNum"})
            if (e.has(fixedOnly)) e.fault(fixedOnly, "a random robot draws its models; leave this out");
        faultNumbersTheDrawReplaces(e, armament);
        // The draws are r in 1 … max − 1, c in 1 … max − 1, g in 8 … max − 1 (an equal bound gives the low
        // end).
        d.maxBodyPartCount = e.integer("maxBodyPartCount", 1, kLastEnemyModel + 1);
        // The upper bounds are exclusive. The default 2 allows only club 1 and the highest value 8
        // allows clubs 1 … 7; likewise a maxWeaponCount of 9 allows only gun 8, and 15 allows guns
        // 8 … 14.
        d.maxClubCount = e.integerOr("maxDubinaCount", 2, 1, 8);
        d.maxWeaponCount = e.integerOr("maxWeaponCount", 9, 8, kLastWeapon + 1);
    } else {
        for (const char* randomOnly : {"maxBodyPartCount", "maxDubinaCount", "maxWeaponCount"})
            if (e.has(randomOnly))
                e.fault(randomOnly, "only a random robot (\"isRandom\": true) has draw bounds");
        // `model` is a shorthand that serves as the default for each body part, and a part's own
        // field overrides it: model 5 with headNum 3 gives body, pelvis and hands 5 but head 3.
        const int model = e.has("model") ? e.integer("model", 1, kLastEnemyModel) : 1;
        d.bodyNum = e.integerOr("bodyNum", model, 0, kLastEnemyModel);
        d.headNum = e.integerOr("headNum", model, 0, kLastEnemyModel);
        d.pelvisNum = e.integerOr("pelvisNum", model, 0, kLastEnemyModel);
        // There are fewer hands models than a body number may ask for, so the default is capped at
        // 24.
        d.handsNum = readHands(e, std::min(model, kEnemyHandsModels));
        // The default is the first weapon of the armament's own range, so a robot that names only
        // "club" or "gun" passes the checks below.
        const int weaponDefault = d.armament == EnemyArmament::Club  ? 1
                                  : d.armament == EnemyArmament::Gun ? 8
                                                                     : 0;
        const std::size_t beforeWeapon = e.faultCount();
        d.weaponsNum = e.integerOr("weaponsNum", weaponDefault, 0, kLastWeapon);
        // Weapon and armament are compared only if both were read without a fault. Otherwise a
        // misspelt "gun", continued as bare hands, would also draw a misleading complaint about
        // its weapon 8.
        const bool judge = armament && e.faultCount() == beforeWeapon;
        if (judge && d.armament == EnemyArmament::Hand && d.weaponsNum != 0)
            e.fault("weaponsNum", fmt::format("a bare-handed robot carries weapon 0, not {}", d.weaponsNum));
        if (judge && d.armament == EnemyArmament::Club && (d.weaponsNum < 1 || d.weaponsNum > 7))
            e.fault("weaponsNum", fmt::format("a club is weapon 1 … 7, not {}", d.weaponsNum));
        // Only the lower end is tested, because 14 was already given as the upper bound when the
        // number was read.
        if (judge && d.armament == EnemyArmament::Gun && d.weaponsNum < 8)
            e.fault("weaponsNum", fmt::format("a gun is weapon 8 … 14, not {}", d.weaponsNum));
    }

    // Unset numbers follow the strength table row of the body model, as a random robot's do.
    const BodyCountRow row = *tables.bodyCountRow(std::clamp(d.bodyNum, 0, kLastEnemyModel));
    // The conditional produces a copy whose life the reference extends, so it does not matter that
    // the child reader is a temporary. An absent field becomes a JSON null, which is not a number
    // and so goes on to the row's default.
    const auto& hp = e.has("hp") ? e.child("hp").json() : nlohmann::json();
    if (hp.is_number() && hp.get<double>() <= 0)
        e.fault("hp",
                fmt::format("start health must be above 0, not {} (such a robot could never be destroyed)",
                            ContentReader::shown(hp)));
    else
        d.hp = e.integerOr("hp", row.hp, 1, 1000000);
    d.coinReward = e.integerOr("coinsWin", row.coinReward, 0, 1000000);
    d.runMaxSpeedAnimator =
        e.has("runMaxSpeedAnimator") ? e.number("runMaxSpeedAnimator", 0.1f, 10) : row.runMaxSpeedAnimator;
    d.legsMaxSpeedAcceleration = e.has("legsMaxSpeedAcceleration")
                                     ? e.number("legsMaxSpeedAcceleration", 1, 1000)
                                     : row.legsMaxSpeedAcceleration;
    d.maxDragValue = e.has("maxDragValue") ? e.number("maxDragValue", 0, 100) : row.maxDragValue;
    // Reach 5 and tempo 1 hold for bare hands and for a weapon with no table row. A fixed club
    // replaces the reach and a fixed gun both; a random robot is left out because its weapon is
    // not drawn yet. Numbers in the file come before all of these.
    float reach = 5;
    float tempo = 1;
    if (!d.isRandom && d.armament == EnemyArmament::Club)
        reach = tables.clubReach(d.weaponsNum).value_or(reach);
    if (!d.isRandom && d.armament == EnemyArmament::Gun)
        if (auto gun = tables.gunRow(d.weaponsNum)) std::tie(reach, tempo) = *gun;
    d.distanceToPunch = e.has("distanceToPunch") ? e.number("distanceToPunch", 0.5f, 100) : reach;
    d.punchMaxSpeedAnimator =
        e.has("punchMaxSpeedAnimator") ? e.number("punchMaxSpeedAnimator", 0.05f, 10) : tempo;
    return d;
}

// Expects a level number that the caller has already read, and does not read it again. Everything
// else in the entry is read first and the rules that join several fields are checked afterwards,
// so the order of fields in the file does not matter.
LevelLayoutData readLevel(const ContentReader& l, int level, const EnemyTables& tables) {
    l.onlyFields(kLevelFields);
    LevelLayoutData d;
    d.level = level;
    d.maxWrecks = l.integerOr("maxEnemyCountOnLVL", 4, 0, 100);
    if (l.has("spawnPoints")) {
        const ContentReader points = l.child("spawnPoints");
        if (!points.isArray()) l.fault("spawnPoints", "must be a list of [x, z] points");
        for (std::size_t i = 0; i < points.size(); ++i) d.spawnPoints.push_back(readPoint(points.at(i)));
    }
    if (l.has("bossPoint")) d.bossPoint = readPoint(l.child("bossPoint"));
    if (l.has("enemies")) {
        const ContentReader enemies = l.child("enemies");
        if (!enemies.isArray()) l.fault("enemies", "must be a list of robots");
        for (std::size_t i = 0; i < enemies.size(); ++i)
            d.enemies.push_back(readEnemy(enemies.at(i), tables));
    }
    readLevelWaves(l, tables, d.waves);
    readLevelProps(l, d.props);
    // A boss in the middle of an arena comes through a door; the arena's last boss through its gate.
    const int arena = levels::arenaOfLevel(level);
    // The last level of an arena is the one before the next arena's first level; arena 5 has no
    // next arena, so there the total level count decides.
    const bool lastOfArena =
        arena == 5 ? level == levels::kLevelCount : level == levels::firstLevelOf(arena + 1) - 1;
    // An entrance given in the file stands; only an empty one is filled in, which includes one
    // cleared by readBossFields after a fault.
    for (EnemySpawnData& robot : d.enemies)
        if (robot.isBoss && robot.entrance.empty()) robot.entrance = lastOfArena ? "gate" : "door";
    bool ordinary = false;
    for (std::size_t i = 0; i < d.enemies.size(); ++i) {
        // The fault carries the robot's index, so each boss without a point gets its own message.
        if (d.enemies[i].isBoss && !d.bossPoint)
            l.fault(fmt::format("enemies[{}].isBoss", i), "a boss needs the level's \"bossPoint\"");
        ordinary = ordinary || !d.enemies[i].isBoss;
    }
    // A level whose listed robots are all bosses needs no spawn points. A "spawnPoints" that is
    // not a list was already faulted above and is not reported again, but an empty list is.
    if (ordinary && d.spawnPoints.empty() && !(l.has("spawnPoints") && !l.child("spawnPoints").isArray()))
        l.fault("spawnPoints", "the level's robots need at least one spawn point");
    return d;
}

}  // namespace

// Opens the file-local reader to other code, so that a robot entry read elsewhere follows the same
// rules and defaults.
EnemySpawnData readEnemySpawn(const ContentReader& entry, const EnemyTables& tables) {
    return readEnemy(entry, tables);
}

// Returns null for a level that is not in the list. The pointer leads into `levels`, so it is
// valid only until that vector changes or is destroyed.
const LevelLayoutData* ArenaLevelData::find(int level) const {
    for (const LevelLayoutData& l : levels)
        if (l.level == level) return &l;
    return nullptr;
}

namespace {

ArenaLevelData readArena(const ContentReader& file, int arena, const EnemyTables& tables) {
    ArenaLevelData out;
    out.arena = arena;
    const int first = levels::firstLevelOf(arena);
    // The last arena has no successor to measure from, so its range ends at the total level count.
    const int last = arena >= 1 && arena < 5 ? levels::firstLevelOf(arena + 1) - 1 : levels::kLevelCount;
    const std::size_t before = file.faultCount();
    const int declared = file.integer("arena", 1, 5);
    // The numbers are compared only if "arena" was read without a fault, so a missing or malformed
    // one is not also reported as belonging to another arena.
    if (file.faultCount() == before && declared != arena)
        file.fault("arena", fmt::format("this is the file of arena {}, not {}", arena, declared));
    const ContentReader list = file.child("levels");
    if (list.present() && !list.isArray()) file.fault("levels", "must be a list of level layouts");
    // Level numbers are judged by the arena they belong to: a file that is not this arena's has none.
    if (!file.ok()) {
        out.errors = file.faults();
        return out;
    }
    std::set<int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContentReader entry = list.at(i);
        if (!entry.expectObject()) continue;
        // The level number names the level in every later message; without a usable one, its position does.
        const std::size_t entryStart = entry.faultCount();
        const int level = entry.integer("level", first, last);
        const bool numbered = entry.faultCount() == entryStart;
        // The number is remembered even if its level is later dropped for another fault, so a
        // second entry with it still counts as a repeat. Of two entries for level 3, the first can
        // be kept and the second is faulted.
        if (numbered && !seen.insert(level).second)
            entry.fault("level", fmt::format("level {} is given twice", level));
        const bool unique = entry.faultCount() == entryStart;
        const std::string label = numbered ? fmt::format("{}: level {}", file.file(), level)
                                           : fmt::format("{}: levels[{}]", file.file(), i);
        // A repeated or badly numbered entry is read through as well, so that its other mistakes
        // are reported in the same pass.
        LevelLayoutData data = readLevel(entry.relabelled(label), level, tables);
        // The count is taken from `entry`, while readLevel faults a relabelled reader; this works
        // only as long as both add to the same list of faults.
        if (unique && entry.faultCount() == entryStart) out.levels.push_back(std::move(data));
    }
    // The file may list its levels in any order. The numbers kept are unique, so the sorted order
    // is unambiguous.
    std::sort(out.levels.begin(), out.levels.end(),
              [](const auto& a, const auto& b) { return a.level < b.level; });
    // Accepted levels and errors can both be present, so a caller that needs a faultless file must
    // look at `errors`, not at whether levels came back.
    out.errors = file.faults();
    return out;
}

}  // namespace

// Takes JSON already in memory; `fileLabel` stands in for the file name in the messages. The
// errors are only returned, not logged.
ArenaLevelData parseArenaLevels(const nlohmann::json& root, const std::string& fileLabel, int arena,
                                const EnemyTables& tables) {
    return readArena(ContentReader::of(root, fileLabel), arena, tables);
}

ArenaLevelData loadArenaLevels(const std::filesystem::path& file, int arena, const EnemyTables& tables,
                               Log& log) {
    ArenaLevelData out = readArena(ContentReader::load(file), arena, tables);
    // Each message goes to the log and also stays in the result for the caller.
    for (const std::string& error : out.errors) log.error(error);
    return out;
}

// Builds the path without checking the arena number or whether the file exists: arena 3 gives
// levels/arena3.json under the content directory.
std::filesystem::path arenaLevelFile(int arena) {
    return contentDir() / "levels" / fmt::format("arena{}.json", arena);
}

}  // namespace gb::game
