/*
 * Loads the enemy strength tables from a JSON file, checks them and answers lookups by model or
 * weapon number. shared reads the file on first use through load, and takes the flat fallback
 * tables if load returns nothing. The result is kept with the engine's values, so later calls get
 * the same tables. Lookups turn the game's numbers into array positions and return nothing for a
 * number outside the table.
 */
#include "game/enemies/EnemyTables.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <memory>

namespace gb::game {
namespace {

/// A list of exactly `count` entries, each an object.
bool listOf(const ContentReader& root, std::string_view field, std::size_t count, std::string_view what) {
    // Returns false for an absent list as well, so the caller skips its rows; a wrong type or
    // length also adds a fault.
    const ContentReader list = root.child(field);
    if (!list.present()) return false;
    if (list.isArray() && list.size() == count) return true;
    root.fault(field, fmt::format("must list {} {}, not {}", count, what, ContentReader::shown(list.json())));
    return false;
}

/// The weapon number an entry names must be its place in the list.
void checkWeapon(const ContentReader& entry, int expected, int first, int last) {
    // Comparing the fault counts avoids a second complaint about a number that integer has already
    // rejected.
    const std::size_t before = entry.faultCount();
    const int weapon = entry.integer("weaponsNum", first, last);
    if (entry.faultCount() == before && weapon != expected)
        entry.fault("weaponsNum",
                    fmt::format("weapons must be listed in order {} … {}, not {}", first, last, weapon));
}

// A null pointer means that the tables have not been loaded for this engine yet.
struct SharedEnemyTables {
    std::shared_ptr<const EnemyTables> tables;
};

}  // namespace

std::optional<BodyCountRow> EnemyTables::bodyCountRow(int bodyModel) const {
    if (bodyModel < 0 || bodyModel >= kBodyModels) return std::nullopt;
    return bodyRows[static_cast<std::size_t>(bodyModel)];
}

// Club 1 reads position 0 and club 7 position 6; 0 and 8 give nothing.
std::optional<float> EnemyTables::clubReach(int club) const {
    if (club < kFirstClub || club >= kFirstClub + kClubs) return std::nullopt;
    return clubReaches[static_cast<std::size_t>(club - kFirstClub)];
}

// Gun 8 reads position 0 and gun 14 position 6. In the pair, first is the reach and second the
// tempo.
std::optional<std::pair<float, float>> EnemyTables::gunRow(int gun) const {
    if (gun < kFirstGun || gun >= kFirstGun + kGuns) return std::nullopt;
    return gunRows[static_cast<std::size_t>(gun - kFirstGun)];
}

std::optional<EnemyTables> EnemyTables::load(const std::filesystem::path& file,
                                             std::vector<std::string>& faults) {
    // Reading goes on after a fault, so one run can report several; only the check at the end
    // rejects the tables.
    const ContentReader root = ContentReader::load(file);
    EnemyTables t;
    root.onlyFields({"about", "bodyModels", "clubs", "guns"});
    // The same bounds as a level file's robot has for the same fields.
    if (listOf(root, "bodyModels", kBodyModels, "body models")) {
        const ContentReader list = root.child("bodyModels");
        for (std::size_t m = 0; m < t.bodyRows.size(); ++m) {
            const ContentReader row = list.at(m);
            row.onlyFields(
                {"hp", "coinsWin", "runMaxSpeedAnimator", "legsMaxSpeedAcceleration", "maxDragValue"});
            // The values fill BodyCountRow by position, so their order must match its fields. The
            // minimum of 1 for hp matters to EnemySpawner, which takes replacement health from
            // these rows.
            t.bodyRows[m] = {row.integer("hp", 1, 1000000), row.integer("coinsWin", 0, 1000000),
                             row.number("runMaxSpeedAnimator", 0.1f, 10),
                             row.number("legsMaxSpeedAcceleration", 1, 1000),
                             row.number("maxDragValue", 0, 100)};
        }
    }
    if (listOf(root, "clubs", kClubs, "clubs")) {
        const ContentReader list = root.child("clubs");
        for (std::size_t c = 0; c < t.clubReaches.size(); ++c) {
            const ContentReader club = list.at(c);
            club.onlyFields({"weaponsNum", "distanceToPunch"});
            // The expected number follows from the position: the first club must say 1 and the
            // seventh 7.
            checkWeapon(club, kFirstClub + static_cast<int>(c), kFirstClub, kFirstClub + kClubs - 1);
            t.clubReaches[c] = club.number("distanceToPunch", 0.5f, 100);
        }
    }
    if (listOf(root, "guns", kGuns, "guns")) {
        const ContentReader list = root.child("guns");
        for (std::size_t g = 0; g < t.gunRows.size(); ++g) {
            const ContentReader gun = list.at(g);
            gun.onlyFields({"weaponsNum", "distanceToPunch", "punchMaxSpeedAnimator"});
            // Guns continue the weapon numbers after the clubs, so the second entry must say 9.
            checkWeapon(gun, kFirstGun + static_cast<int>(g), kFirstGun, kFirstGun + kGuns - 1);
            t.gunRows[g] = {gun.number("distanceToPunch", 0.5f, 100),
                            gun.number("punchMaxSpeedAnimator", 0.05f, 10)};
        }
    }
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    if (!root.ok()) return std::nullopt;
    return t;
}

EnemyTables EnemyTables::fallback() {
    EnemyTables t;
    // In field order: health 30, coins 10, run animator speed 2, leg acceleration 50 and drag 5.
    t.bodyRows.fill({30, 10, 2, 50, 5});
    t.clubReaches.fill(5);
    t.gunRows.fill({5.0f, 1.0f});
    return t;
}

// The returned reference points into the stored tables. A failed load is stored too, as the
// fallback, so the file is not read again and its faults are logged once.
const EnemyTables& EnemyTables::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedEnemyTables>();
    if (!slot.tables) {
        std::vector<std::string> faults;
        std::optional<EnemyTables> loaded = load(contentDir() / "robots" / "enemies.json", faults);
        for (const std::string& fault : faults) engine.log().error(fault);
        if (!loaded) {
            engine.log().warn("Using flat built-in enemy tables: every enemy robot as the spawner's default");
            loaded = fallback();
        }
        // Stored as const, so users of the shared tables can't change them for one another.
        slot.tables = std::make_shared<const EnemyTables>(std::move(*loaded));
    }
    return *slot.tables;
}

}  // namespace gb::game
