/*
 * Reads the robots' upgradeable stats from a JSON file into per-model tables of five levels, and
 * hands one table set to the whole engine run. Loading walks the file category by category, and
 * faults met along the way are gathered instead of stopping at the first one. The tables are
 * returned only if the reader is still ok at the end; otherwise flat built-in figures take their
 * place. The result sits in the engine's value store, filled on first request or replaced outright
 * by a caller.
 */
#include "game/robot/StatTables.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <type_traits>

namespace gb::game {
namespace {

// These are the file's field names, and their order fixes the index of each category in `health`.
constexpr std::array<const char*, 4> kHealthCategories = {"head", "body", "hands", "legs"};

/// One stat's five levels. An upgrade never lowers a stat, so a cell below the one before it is a typo.
template <class T>
LevelRow<T> levels(const ContentReader& model, std::string_view field, T min, T max) {
    // Starts as all zeros, which is what a row that is absent or has the wrong length returns.
    LevelRow<T> out{};
    const ContentReader row = model.child(field);
    if (!row.present()) return out;
    if (!row.isArray() || row.size() != StatTables::kLevels) {
        model.fault(field, "must list the values at levels 1 … 5");
        return out;
    }
    bool previousRead = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const ContentReader cell = row.at(i);
        // Comparing the fault count before and after the read tells whether this cell was
        // accepted.
        const std::size_t before = cell.faultCount();
        if constexpr (std::is_integral_v<T>)
            out[i] = cell.integer("", min, max);
        else
            out[i] = cell.number("", min, max);
        const bool read = cell.faultCount() == before;
        // Equal neighbours pass. For 10, 12, 11, 15, 15 the third cell (i = 2) is reported as
        // below level 2's 12: `i` counts from 0, so it is also the 1-based number of the previous
        // level.
        if (read && previousRead && out[i] < out[i - 1])
            cell.fault("", fmt::format("{} is below level {}'s {}: an upgrade never lowers a stat",
                                       ContentReader::shown(cell.json()), i, out[i - 1]));
        // `read` was taken before the order check, so a cell that is too low still serves as the
        // next one's reference (15 is compared with 11), while an unreadable cell is not compared
        // with its successor.
        previousRead = read;
    }
    return out;
}

/// The category's list of models, of exactly `count` entries.
ContentReader models(const ContentReader& root, std::string_view field, int count) {
    const ContentReader list = root.child(field);
    if (list.present() && (!list.isArray() || static_cast<int>(list.size()) != count))
        root.fault(field, fmt::format("must list {} models", count));
    // A list of the wrong length is still returned, so its entries get checked in the same pass.
    return list;
}

constexpr int kMaxWhole = 1'000'000;
constexpr float kMaxSpeed = 100.0f;
/// Animator speeds and rates must be above 0: a stat of 0 would freeze an animation or a recharge.
constexpr float kLeastRate = 0.0001f;

struct SharedStatTables {
    std::shared_ptr<const StatTables> tables;
};

}  // namespace

// Appends to `faults` without clearing it, and does so on success too.
std::optional<StatTables> StatTables::load(const std::filesystem::path& file,
                                           std::vector<std::string>& faults) {
    const ContentReader root = ContentReader::load(file);
    StatTables t;
    for (std::size_t c = 0; c < kHealthCategories.size(); ++c) {
        const ContentReader list = models(root, kHealthCategories[c], kPartModels);
        for (std::size_t m = 0; m < list.size(); ++m)
            t.health[c].push_back(levels<int>(list.at(m), "health", 1, kMaxWhole));
    }
    // Fetched without `models()` because the health loop has already checked the length of
    // "hands"; the same holds for "legs" below.
    const ContentReader hands = root.child("hands");
    for (std::size_t m = 0; m < hands.size(); ++m)
        t.punchSpeed.push_back(levels<float>(hands.at(m), "punchSpeed", kLeastRate, kMaxSpeed));
    const ContentReader legs = root.child("legs");
    for (std::size_t m = 0; m < legs.size(); ++m) {
        t.runSpeed.push_back(levels<int>(legs.at(m), "runSpeed", 1, kMaxWhole));
        t.runAnimation.push_back(levels<float>(legs.at(m), "runAnimation", kLeastRate, kMaxSpeed));
    }
    const ContentReader guns = models(root, "guns", kGuns);
    for (std::size_t g = 0; g < guns.size(); ++g) {
        const ContentReader gun = guns.at(g);
        const std::size_t before = gun.faultCount();
        // The entry's position decides its gun number: the third entry must say kFirstGun + 2. The
        // second fault count keeps an unreadable number from being reported twice.
        if (gun.integer("model", 0, 1000) != kFirstGun + static_cast<int>(g) && gun.faultCount() == before)
            gun.fault("model",
                      fmt::format("guns must be listed in order {} … {}", kFirstGun, kFirstGun + kGuns - 1));
        t.fireRate.push_back(levels<float>(gun, "fireRate", kLeastRate, kMaxSpeed));
        t.magazine.push_back(levels<int>(gun, "magazine", 1, kMaxWhole));
    }
    const ContentReader shoulder = models(root, "shoulderWeapons", kShoulderWeapons);
    for (std::size_t m = 0; m < shoulder.size(); ++m)
        t.plasmaRecharge.push_back(levels<float>(shoulder.at(m), "recharge", kLeastRate, kMaxSpeed));
    const ContentReader batteries = models(root, "batteries", kBatteries);
    for (std::size_t m = 0; m < batteries.size(); ++m)
        t.batteryCapacity.push_back(levels<int>(batteries.at(m), "capacity", 1, kMaxWhole));
    const ContentReader shield = root.child("shield");
    t.shieldTime = levels<float>(shield, "activeTime", kLeastRate, 3600.0f);
    t.shieldRecharge = levels<float>(shield, "recharge", kLeastRate, kMaxSpeed);
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    if (!root.ok()) return std::nullopt;
    return t;
}

StatTables StatTables::fallback() {
    // The starting robot's figures for every model and level: the game stays playable and no upgrade
    // pretends to help until the file is fixed.
    StatTables t;
    // Every list gets its full model count, so a valid model index works here as it does on loaded
    // tables.
    for (auto& category : t.health) category.assign(kPartModels, {10, 10, 10, 10, 10});
    t.runSpeed.assign(kPartModels, {120, 120, 120, 120, 120});
    t.runAnimation.assign(kPartModels, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f});
    t.punchSpeed.assign(kPartModels, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f});
    t.fireRate.assign(kGuns, {1, 1, 1, 1, 1});
    t.magazine.assign(kGuns, {30, 30, 30, 30, 30});
    t.plasmaRecharge.assign(kShoulderWeapons, {0.05f, 0.05f, 0.05f, 0.05f, 0.05f});
    t.batteryCapacity.assign(kBatteries, {80, 80, 80, 80, 80});
    t.shieldTime = {4, 4, 4, 4, 4};
    t.shieldRecharge = {0.05f, 0.05f, 0.05f, 0.05f, 0.05f};
    return t;
}

// A null pointer in the slot means nothing is loaded yet, so the file is read once and later calls
// return the stored tables.
const StatTables& StatTables::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedStatTables>();
    if (!slot.tables) {
        std::vector<std::string> faults;
        std::optional<StatTables> loaded = load(contentDir() / "robots" / "stats.json", faults);
        for (const std::string& fault : faults) engine.log().error(fault);
        if (!loaded) {
            engine.log().warn("Using flat built-in stats: every model fights alike and upgrades add nothing");
            loaded = fallback();
        }
        slot.tables = std::make_shared<const StatTables>(std::move(*loaded));
    }
    return *slot.tables;
}

// Called before the first `shared()`, this fills the slot and the file is never read. Don't keep a
// reference from an earlier `shared()` across this call, since the slot lets go of the old tables.
void StatTables::use(Engine& engine, StatTables tables) {
    engine.values().get<SharedStatTables>().tables = std::make_shared<const StatTables>(std::move(tables));
}

}  // namespace gb::game
