/*
 * Turns the economy file into checked offers and star counts, and ties each upgrade row to the
 * level key and table cells of its model. The way in is shared: on first use it loads the file,
 * logs the faults, takes the fallback if there were any, and keeps the result for later calls.
 * While loading, each row's key is compared with upgradeKey, and shownValues asks the same
 * function whether a model has a stat at all. Models count from 0 here, but the numbered store
 * keys count from 1.
 */
#include "game/garage/Economy.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/StatTables.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace gb::game {
namespace {

// The search list of statByName: a kind left out here would be rejected by load as unknown, even
// if statName has a name for it.
constexpr std::array<StatKind, 9> kStats = {
    StatKind::Health,   StatKind::RunSpeed, StatKind::PunchSpeed, StatKind::FireRate,      StatKind::Magazine,
    StatKind::Recharge, StatKind::Battery,  StatKind::ShieldTime, StatKind::ShieldRecharge};

std::optional<StatKind> statByName(std::string_view name) {
    for (StatKind k : kStats)
        if (Economy::statName(k) == name) return k;
    return std::nullopt;
}

/// A stat's cells in the row's whole-number unit; cells are the fight's own values, so a scale of 1 shows
/// them as they are.
template <class T>
std::array<int, 5> shown(const LevelRow<T>& row, float scale) {
    std::array<int, 5> out{};
    // Rounding matters because 0.29 as a float lies just below 0.29: times 100 it would be cut to
    // 28, but rounds to 29.
    for (std::size_t l = 0; l < out.size(); ++l)
        out[l] = roundToInt(static_cast<double>(row[l]) * static_cast<double>(scale));
    return out;
}
template <class T>
std::optional<std::array<int, 5>> shown(const std::vector<LevelRow<T>>& table, int index, float scale) {
    // An index that is negative or past the end of the table gives nothing instead of a bad read.
    if (index < 0 || index >= static_cast<int>(table.size())) return std::nullopt;
    return shown(table[index], scale);
}

}  // namespace

std::string Economy::upgradeKey(int category, int model, StatKind stat) {
    static constexpr std::array<std::string_view, 4> kHealth = {
        keys::kHeadHealthType, keys::kBodyHealthType, keys::kHandsHealthType, keys::kLegsHealthType};
    // The tests run left to right, so category is known to be in range before it indexes
    // kModelCounts.
    if (category < 0 || category >= static_cast<int>(kModelCounts.size()) || model < 0 ||
        model >= kModelCounts[category])
        return {};
    // Gun keys count from 1: model kFirstGun gives 1, and the models before it give 0 or less,
    // which the gun >= 1 tests below turn into an empty key.
    const int gun = model - StatTables::kFirstGun + 1;
    switch (stat) {
        case StatKind::Health:
            return category < 4 ? keys::numbered(kHealth[category], model + 1) : std::string();
        case StatKind::PunchSpeed:
            return category == 2 ? keys::numbered(keys::kHandsSpeedType, model + 1) : std::string();
        case StatKind::RunSpeed:
            return category == 3 ? keys::numbered(keys::kLegsSpeedType, model + 1) : std::string();
        case StatKind::FireRate:
            return category == 4 && gun >= 1 ? keys::numbered(keys::kGunSpeedType, gun) : std::string();
        case StatKind::Magazine:
            return category == 4 && gun >= 1 ? keys::numbered(keys::kGunMagazineSizeType, gun)
                                             : std::string();
        case StatKind::Recharge:
            return category == 5 ? keys::numbered(keys::kShoulderWeaponReload, model + 1) : std::string();
        case StatKind::Battery:
            return category == 6 ? keys::numbered(keys::kBatteryEnergyType, model + 1) : std::string();
        // The shield has a single model, so its two keys are fixed and take no number.
        case StatKind::ShieldTime:
            return category == 7 ? std::string(keys::kShieldEnabledTimeType1) : std::string();
        case StatKind::ShieldRecharge:
            return category == 7 ? std::string(keys::kShieldRechargeType1) : std::string();
    }
    return {};
}

std::optional<std::array<int, 5>> Economy::shownValues(const StatTables& t, int category, int model,
                                                       StatKind stat) {
    // This test also guards the indexing below: t.health is reached only with categories 0 to 3,
    // and the gun tables only with models from kFirstGun up.
    if (upgradeKey(category, model, stat).empty()) return std::nullopt;
    switch (stat) {
        case StatKind::Health:
            return shown(t.health[category], model, 1);
        case StatKind::RunSpeed:
            return shown(t.runSpeed, model, 1);
        case StatKind::PunchSpeed:
            // Shown in hundredths: a cell of 1.25 becomes 125.
            return shown(t.punchSpeed, model, 100);
        case StatKind::FireRate:
            return shown(t.fireRate, model - StatTables::kFirstGun, 100);
        case StatKind::Magazine:
            return shown(t.magazine, model - StatTables::kFirstGun, 1);
        case StatKind::Recharge:
            // Model 0 charges at 0.3 … 0.7 a second and the others at 0.04 … 0.1: thousandths keep both
            // apart.
            return shown(t.plasmaRecharge, model, 1000);
        case StatKind::Battery:
            return shown(t.batteryCapacity, model, 1);
        case StatKind::ShieldTime:
            return shown(t.shieldTime, 1);
        case StatKind::ShieldRecharge:
            return shown(t.shieldRecharge, 100);
    }
    return std::nullopt;
}

std::string_view Economy::statName(StatKind kind) {
    switch (kind) {
        case StatKind::Health:
            return "health";
        case StatKind::RunSpeed:
            return "runSpeed";
        case StatKind::PunchSpeed:
            return "punchSpeed";
        case StatKind::FireRate:
            return "fireRate";
        case StatKind::Magazine:
            return "magazine";
        case StatKind::Recharge:
            return "recharge";
        case StatKind::Battery:
            return "battery";
        case StatKind::ShieldTime:
            return "shieldTime";
        case StatKind::ShieldRecharge:
            return "shieldRecharge";
    }
    return "health";
}

// Reading goes on after a fault so that one run reports as many as possible. Only root's faults
// are collected at the end, so this relies on the child readers reporting into the same list.
std::optional<Economy> Economy::load(const std::filesystem::path& file, std::vector<std::string>& faults) {
    const ContentReader root = ContentReader::load(file);
    Economy e;
    const ContentReader unlock = root.child("arenaUnlockStars");
    if (unlock.present() && (!unlock.isArray() || unlock.size() != 4))
        root.fault("arenaUnlockStars", "must list arenas 2, 3, 4 and 5");
    int previous = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(unlock.size(), 4); ++i) {
        const ContentReader a = unlock.at(i);
        // The count taken before the read shows whether the arena number itself failed; the order
        // test is then skipped, so one bad value is not reported twice.
        const std::size_t before = a.faultCount();
        const int arena = a.integer("arena", 2, 5);
        if (a.faultCount() == before && arena != static_cast<int>(i) + 2)
            a.fault("arena", "arenas must be listed in order 2 … 5");
        const int stars = a.integer("stars", 1, 333);
        // Equal counts pass: 15 followed by 15 is accepted, 15 followed by 10 is a fault.
        if (stars < previous) a.fault("stars", "a later arena cannot need fewer stars than an earlier one");
        e.unlockStars[arena] = previous = stars;
    }
    const ContentReader cats = root.child("categories");
    for (std::size_t c = 0; c < kCategoryNames.size(); ++c) {
        const ContentReader list = cats.child(kCategoryNames[c]);
        // A list of the wrong length is a fault, yet its entries are still read below so that
        // their own faults show up in the same run.
        if (list.present() && (!list.isArray() || static_cast<int>(list.size()) != kModelCounts[c]))
            cats.fault(kCategoryNames[c], "must list " + std::to_string(kModelCounts[c]) + " models");
        for (std::size_t m = 0; m < list.size(); ++m) {
            const ContentReader model = list.at(m);
            ModelOffer offer;
            offer.price = model.integer("price", 0, 10'000'000);
            const std::size_t beforeCurrency = model.faultCount();
            const std::string currency = model.string("currency");
            if (model.faultCount() == beforeCurrency && currency != "coins" && currency != "crystals")
                model.fault("currency", "must be \"coins\" or \"crystals\", not \"" + currency + "\"");
            offer.crystals = currency == "crystals";
            const ContentReader rows = model.child("upgrades");
            if (rows.present() && !rows.isArray()) model.fault("upgrades", "must be a list of upgrade rows");
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const ContentReader row = rows.at(r);
                UpgradeRowSpec spec;
                spec.key = row.string("key");
                const std::size_t beforeStat = row.faultCount();
                const std::string stat = row.string("stat");
                const auto kind = statByName(stat);
                if (!kind) {
                    // A stat that could not be read has already raised the count, so the
                    // unknown-name fault is added only for text that was read.
                    if (row.faultCount() == beforeStat)
                        row.fault("stat", "\"" + stat + "\" is not a known stat");
                } else {
                    spec.stat = *kind;
                    // The row's level must be the one the fight reads for this model, or a purchase would
                    // upgrade another model's stat.
                    const std::string expected =
                        upgradeKey(static_cast<int>(c), static_cast<int>(m), spec.stat);
                    if (expected.empty())
                        row.fault("stat", "this model has no " + stat + " to upgrade");
                    else if (spec.key != expected)
                        row.fault("key", "\"" + spec.key +
                                             "\" is not the key the fight reads for this model's " + stat +
                                             " (\"" + expected + "\")");
                }
                spec.price = row.integer("price", 1, 10'000'000);
                spec.priceFactor = row.number("priceFactor", 1.0f, 4.0f);
                offer.upgrades.push_back(std::move(spec));
            }
            // Offers are appended in file order, so a model's number is its place in the list,
            // which is how offer() finds it.
            e.categories[c].push_back(std::move(offer));
        }
    }
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    // One fault discards the whole economy, including the parts that read well, so a caller gets
    // either a complete one or nothing.
    if (!root.ok()) return std::nullopt;
    return e;
}

Economy Economy::fallback() {
    Economy e;
    // Indexed by arena number: arena 2 needs 15 stars and arena 5 needs 180.
    e.unlockStars = {0, 0, 15, 50, 110, 180};
    for (std::size_t c = 0; c < kCategoryNames.size(); ++c)
        for (int m = 0; m < kModelCounts[c]; ++m) {
            ModelOffer offer;
            // Model 0 is free except in categories 4, 5 and 7. Otherwise the price is 200 for each
            // place in the list: the third model costs 600, the only shield 200.
            offer.price = m == 0 && c != 4 && c != 5 && c != 7 ? 0 : 200 * (m + 1);
            e.categories[c].push_back(offer);
        }
    return e;
}

namespace {
// Starts with a null pointer, which is how shared knows that nothing has been loaded in this
// engine run.
struct SharedEconomy {
    std::shared_ptr<Economy> economy;
};
}  // namespace

const Economy& Economy::shared(Engine& engine) {
    auto& holder = engine.values().get<SharedEconomy>();
    // Filled once and then reused, so later edits to the file are not seen during the run, and
    // references handed out earlier keep pointing at the same object.
    if (!holder.economy) {
        std::vector<std::string> faults;
        std::optional<Economy> loaded = load(contentDir() / "economy" / "economy.json", faults);
        for (const std::string& fault : faults) engine.log().error(fault);
        if (!loaded) {
            engine.log().warn("Using a plain built-in economy: shop prices without upgrades");
            loaded = fallback();
        }
        holder.economy = std::make_shared<Economy>(std::move(*loaded));
    }
    return *holder.economy;
}

}  // namespace gb::game
